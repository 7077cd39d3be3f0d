// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

namespace orb {

// A colour as the state keeps it: plain red, green, blue, no toolkit type.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

// The classic 16-colour palette by number (0 black .. 15 bright white).
constexpr Rgb paletteRgb(int number)
{
    constexpr std::array<Rgb, 16> palette = {{
        {0, 0, 0},
        {0, 0, 128},
        {0, 128, 0},
        {0, 128, 128},
        {128, 0, 0},
        {128, 0, 128},
        {128, 128, 0},
        {192, 192, 192},
        {128, 128, 128},
        {0, 0, 255},
        {0, 255, 0},
        {0, 255, 255},
        {255, 0, 0},
        {255, 0, 255},
        {255, 255, 0},
        {255, 255, 255},
    }};
    return palette[static_cast<std::size_t>(number) & 15u];
}

}  // namespace orb
