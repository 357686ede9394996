#pragma once
// PNG files of surfaces: screenshots of the headless screen and the pixel
// dumps of failing tests. The path is a Linux path.

#include "platform/gdi/surface.h"
#include "platform/result.h"

#include <string>

namespace platform::gdi {

Result<void> writePng(const Surface& surface, const std::string& path);
// Rows of 0x00RRGGBB values.
Result<void> writePngRgb32(int width, int height, const std::uint32_t* pixels, const std::string& path);

} // namespace platform::gdi
