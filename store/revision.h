// Names for versions of the data document, unique across runs of the program.
#pragma once

#include <string>

namespace orbela::store {

// A name no earlier call, in this or any other run, has given.
std::string newRevision();

}  // namespace orbela::store
