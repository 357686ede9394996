#pragma once
// The 20 static colours of the default palette: the first ten sit at the
// bottom of an 8-bit system palette, the last ten at the top.

#include "platform/gdi/surface.h"

#include <array>

namespace platform::gdi {

inline constexpr std::array<Rgb, 20> kStaticColors{{
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
}};

} // namespace platform::gdi
