#include "state/palette.h"

#include <gtest/gtest.h>

#include "formats/settings.h"

namespace lp {
namespace {

TEST(ViewColors, ComeFromTheSettingsAndGoBack) {
    Settings s;
    EXPECT_EQ(ViewColorsOf(s), (ViewColors{0, 15, 3, 4}));
    s.quoteColor = 0xF9;  // a damaged byte still names a palette entry
    EXPECT_EQ(ViewColorsOf(s).quote, 9);
    StoreViewColors({1, 14, 11, 12}, s);
    EXPECT_EQ(s.backgroundColor, 1);
    EXPECT_EQ(s.tagColor, 12);
    EXPECT_EQ(kPalette[6], (Rgb{128, 128, 64}));
    EXPECT_EQ(kPalette[7], (Rgb{192, 192, 192}));
}

}  // namespace
}  // namespace lp
