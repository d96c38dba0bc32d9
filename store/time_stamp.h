// Local-time stamps in file names and texts.
#pragma once

#include <ctime>
#include <string>

namespace orbela::store {

std::tm localTime(std::time_t t);
// "20250307-091502": sorts like the time it stands for.
std::string compactStamp(const std::tm& local);
// "2025-03-07 09:15:02".
std::string readableStamp(const std::tm& local);

}  // namespace orbela::store
