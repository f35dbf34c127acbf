#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace bl {

// Writes RGBA rows (top first) as a PNG; false with a log line when it cannot.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace bl
