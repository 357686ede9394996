#pragma once
// PNG files of surfaces: screenshots of the headless screen, the pixel
// dumps of failing tests and pictures offered to the desktop's clipboard.
// The path is a Linux path.

#include "platform/gdi/surface.h"
#include "platform/result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::gdi {

Result<void> writePng(const Surface& surface, const std::string& path);
// Rows of 0x00RRGGBB values.
Result<void> writePngRgb32(int width, int height, const std::uint32_t* pixels, const std::string& path);
// The same picture as the bytes of a PNG file.
Result<std::vector<std::uint8_t>> encodePngRgb32(int width, int height, const std::uint32_t* pixels);

} // namespace platform::gdi
