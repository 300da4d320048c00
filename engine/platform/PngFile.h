#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes RGBA rows (top row first) as a PNG file; false (and a log line) when it cannot.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
// Reads a PNG (or any format stb reads) as RGBA; false when it cannot.
bool readImageFile(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba);

}  // namespace engine
