// One fuzz input run through parsePatch and mergePatch, with the properties
// every merge must keep. Shared by the fuzzer and the replay test.
#pragma once

#include <string>
#include <string_view>

namespace orbela::fuzz {

// The input is the stored document, a NUL byte and the patch body; without a
// NUL it is only the body, merged into a small fixed document.
// Returns an empty string when every property held, else what broke.
std::string checkPatchInput(std::string_view input);

}  // namespace orbela::fuzz
