#pragma once
// The sixteen colours of the PC text attributes, and the four of them the
// colour-text view draws with.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace lp {

struct Settings;

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

// Indexed 0 to 15 in attribute order (0 black ... 7 light grey, 8 dark grey
// ... 15 white). Fixed: nothing changes it.
inline constexpr std::array<Rgb, 16> kPalette = {{
    {0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128}, {128, 0, 0},   {128, 0, 128},
    {128, 128, 64},  {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0},  {0, 255, 255},
    {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255},
}};

// The working copy the renderers use; palette indexes 0 to 15.
struct ViewColors {
    uint8_t background = 0, message = 15, quote = 3, tags = 4;
    bool operator==(const ViewColors&) const = default;
};

ViewColors ViewColorsOf(const Settings& settings);
void StoreViewColors(const ViewColors& colors, Settings& settings);

// A stretch of text on one row of a view, in one pair of palette colours.
// Columns count character cells from the left edge of the view.
struct ColoredRun {
    int row = 0;
    int column = 0;
    std::string text;  // CP437 bytes
    uint8_t foreground = 15, background = 0;
    // A colour beyond the sixteen (ANSI 256 colours, true colour), drawn in
    // place of the palette colour beside it, which is then the nearest one.
    std::optional<Rgb> foregroundRgb, backgroundRgb;
    bool operator==(const ColoredRun&) const = default;
};

// The palette colour nearest to rgb among the first count entries (8: the
// backgrounds of the coded views, which have no bright half).
inline uint8_t NearestPaletteColor(Rgb rgb, int count = 16) {
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < count && i < static_cast<int>(kPalette.size()); ++i) {
        const int r = rgb.red - kPalette[i].red, g = rgb.green - kPalette[i].green, b = rgb.blue - kPalette[i].blue;
        const int distance = r * r + g * g + b * b;
        if (distance < bestDistance) best = i, bestDistance = distance;
    }
    return static_cast<uint8_t>(best);
}

}  // namespace lp
