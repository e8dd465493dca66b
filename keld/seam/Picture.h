#pragma once
// Pictures keld writes for a person to look at: PNG files, through the PNG
// library of the building machine (on Linux; keld.exe writes none).

#include <cstdint>
#include <string>
#include <vector>

namespace keld {

// Writes `rgb` (rows top down, three bytes a pixel) as a PNG file; false, with
// the reason, when it cannot.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
              std::string& error);

} // namespace keld
