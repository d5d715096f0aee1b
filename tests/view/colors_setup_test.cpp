#include "view/colors_setup.h"

#include <gtest/gtest.h>

#include "formats/settings.h"
#include "support/fake_ports.h"
#include "support/scripted_ui.h"

namespace lp {
namespace {

// The centre of a swatch as the user clicks it: in the dialog's pixels.
struct Point {
    int x, y;
};
Point CentreOf(int color) {
    PixelRect r = SwatchRect(color);
    return {kPickFrameLeft + (r.left + r.right) / 2, kPickFrameTop + (r.top + r.bottom) / 2};
}

class ColorsSetupTest : public ::testing::Test {
protected:
    ColorsSetupTest() {
        StoreViewColors({1, 14, 11, 12}, settings);
        setup.OnRedraw([this] {
            ++redraws;
            boxesAtRedraw = ui.boxes.size();
            helpAtRedraw = ui.helpShown.size();
        });
        setup.SetUp();
        redraws = 0;
    }

    bool Click(Point p) { return setup.Pick(p.x, p.y); }

    Settings settings;
    ViewColors colors{7, 7, 7, 7};  // whatever an earlier pick left in the view
    test::ScriptedUi ui;
    test::RecordingSound sound;
    ColorsSetup setup{settings, colors, ui, sound};
    int redraws = 0;
    size_t boxesAtRedraw = 0, helpAtRedraw = 0;
};

struct HitCase {
    const char* name;
    int x, y;
    std::optional<int> color;
};

void PrintTo(const HitCase& c, std::ostream* out) { *out << c.name; }

class SwatchAtPoint : public ::testing::TestWithParam<HitCase> {};

TEST_P(SwatchAtPoint, ClicksPickTheColourOfTheirHitArea) {
    const HitCase& c = GetParam();
    EXPECT_EQ(SwatchAt(c.x, c.y), c.color) << "(" << c.x << ", " << c.y << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Points, SwatchAtPoint,
    ::testing::Values(
        HitCase{"TopLeftCornerOfTheFirstSwatch", 136, 32, 0},
        HitCase{"InsideBlack", 151, 60, 0},
        HitCase{"LastColumnOfTheFirstHitArea", 165, 32, 0},
        HitCase{"FirstColumnOfTheSecondHitArea", 166, 32, 1},
        HitCase{"BottomRightCornerOfTheLastHitArea", 375, 140, 15},
        HitCase{"InsideLightGrey", 360, 60, 7},
        HitCase{"BottomOutlineOfTheTopRow", 200, 88, 2},
        HitCase{"PixelBetweenTheRowsBelongsToTheTopRow", 200, 89, 2},
        HitCase{"TopOutlineOfTheBottomRow", 200, 90, 10},
        HitCase{"BelowTheDrawnBottomRowIsStillItsHitArea", 136, 147, 8},
        HitCase{"Column8", 380, 60, std::nullopt},
        HitCase{"RightOutlineOfTheLastSwatch", 376, 60, std::nullopt},
        HitCase{"LeftOfTheFirstSwatch", 135, 60, std::nullopt},
        HitCase{"AboveTheTopRow", 200, 31, std::nullopt},
        HitCase{"JustBelowTheBottomHitArea", 200, 148, std::nullopt},
        HitCase{"Row2", 200, 150, std::nullopt},
        HitCase{"InTheSectionFrame", 20, 60, std::nullopt},
        HitCase{"TheDialogsCorner", 0, 0, std::nullopt},
        HitCase{"BesideTheButtons", 390, 200, std::nullopt}),
    ::testing::PrintToStringParamName());

TEST(SwatchAt, TheCentreOfEveryDrawnSwatchPicksItsColour) {
    for (int color = 0; color < 16; ++color) {
        Point p = CentreOf(color);
        EXPECT_EQ(SwatchAt(p.x, p.y), color);
    }
}

TEST(SwatchRect, TwoRowsOfEightThatShareTheirOutlines) {
    EXPECT_EQ(SwatchRect(0), (PixelRect{2, 20, 33, 77}));
    EXPECT_EQ(SwatchRect(7), (PixelRect{212, 20, 243, 77}));
    EXPECT_EQ(SwatchRect(8), (PixelRect{2, 78, 33, 135}));
    EXPECT_EQ(SwatchRect(15), (PixelRect{212, 78, 243, 135}));
    EXPECT_EQ(SwatchRect(3).right - 1, SwatchRect(4).left);
}

TEST(CrossOf, MarksTheSwatchInWhiteOnBlackOnly) {
    EXPECT_EQ(CrossOf(0), (ColorCross{4, 22, 30, 74, true}));
    EXPECT_EQ(CrossOf(7), (ColorCross{214, 22, 240, 74, false}));
    EXPECT_EQ(CrossOf(8), (ColorCross{4, 80, 30, 132, false}));
    EXPECT_EQ(CrossOf(15), (ColorCross{214, 80, 240, 132, false}));
    for (int color = 1; color < 16; ++color) EXPECT_FALSE(CrossOf(color).white) << color;
}

TEST(CrossOf, StaysInsideItsSwatch) {
    for (int color = 0; color < 16; ++color) {
        ColorCross c = CrossOf(color);
        PixelRect r = SwatchRect(color);
        EXPECT_GT(c.x0, r.left) << color;
        EXPECT_LT(c.x1, r.right - 1) << color;
        EXPECT_GT(c.y0, r.top) << color;
        EXPECT_LT(c.y1, r.bottom - 1) << color;
    }
}

TEST_F(ColorsSetupTest, OpeningPlaysTheSoundAndTakesTheSettingsOnTheMessageSection) {
    EXPECT_EQ(sound.events, std::vector<int>{13});
    EXPECT_EQ(colors, (ViewColors{1, 14, 11, 12}));
    EXPECT_EQ(setup.section(), kMessageSection);
    EXPECT_EQ(setup.current(), 14);
}

TEST_F(ColorsSetupTest, APickChangesOnlyTheCurrentSectionsColour) {
    const std::pair<int, ViewColors> cases[] = {
        {kBackgroundSection, {10, 14, 11, 12}},
        {kMessageSection, {1, 10, 11, 12}},
        {kQuoteSection, {1, 14, 10, 12}},
        {kTagsSection, {1, 14, 11, 10}},
    };
    for (const auto& [section, expected] : cases) {
        colors = ViewColorsOf(settings);
        setup.SetSection(section);
        EXPECT_TRUE(Click(CentreOf(10)));
        EXPECT_EQ(colors, expected) << "section " << section;
        EXPECT_EQ(setup.current(), 10);
    }
    EXPECT_EQ(ViewColorsOf(settings), (ViewColors{1, 14, 11, 12})) << "only OK stores";
}

TEST_F(ColorsSetupTest, AClickBesideTheSwatchesChangesNothing) {
    EXPECT_FALSE(setup.Pick(380, 60));
    EXPECT_FALSE(setup.Pick(200, 150));
    EXPECT_EQ(colors, (ViewColors{1, 14, 11, 12}));
}

TEST_F(ColorsSetupTest, BlackBackgroundCarriesAWhiteCross) {
    setup.SetSection(kBackgroundSection);
    setup.Pick(136, 32);
    EXPECT_EQ(colors.background, 0);
    EXPECT_TRUE(CrossOf(setup.current()).white);
    setup.SetSection(kMessageSection);
    EXPECT_FALSE(CrossOf(setup.current()).white);
}

TEST_F(ColorsSetupTest, DefaultRestoresTheShippedColoursThenSaysSo) {
    setup.Default();
    EXPECT_EQ(colors, (ViewColors{0, 15, 3, 4}));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Default colors restored!");
    EXPECT_EQ(ui.boxes[0].caption, "Larkpost");
    EXPECT_EQ(ui.boxes[0].style, kBoxOk);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(boxesAtRedraw, 0u) << "the swatches are redrawn before the box";
}

TEST_F(ColorsSetupTest, DefaultThenCancelLeavesEverythingAsItWas) {
    setup.Default();
    setup.Cancel();
    EXPECT_EQ(ViewColorsOf(settings), (ViewColors{1, 14, 11, 12}));
    EXPECT_EQ(colors, (ViewColors{1, 14, 11, 12}));
}

TEST_F(ColorsSetupTest, DefaultThenOkStoresTheShippedColours) {
    setup.Default();
    setup.Ok();
    EXPECT_EQ(settings.backgroundColor, 0);
    EXPECT_EQ(settings.messageColor, 15);
    EXPECT_EQ(settings.quoteColor, 3);
    EXPECT_EQ(settings.tagColor, 4);
}

TEST_F(ColorsSetupTest, OkStoresThePicksAndCancelTakesThemBack) {
    setup.SetSection(kQuoteSection);
    Click(CentreOf(9));
    setup.Ok();
    EXPECT_EQ(ViewColorsOf(settings), (ViewColors{1, 14, 9, 12}));
    EXPECT_EQ(colors, (ViewColors{1, 14, 9, 12}));

    setup.SetUp();
    setup.SetSection(kTagsSection);
    Click(CentreOf(2));
    EXPECT_EQ(colors.tags, 2) << "a pick shows in the view at once";
    setup.Cancel();
    EXPECT_EQ(ViewColorsOf(settings), (ViewColors{1, 14, 9, 12}));
    EXPECT_EQ(colors, (ViewColors{1, 14, 9, 12}));
}

TEST_F(ColorsSetupTest, OpeningAgainForgetsWhatTheViewWasLeftWith) {
    Click(CentreOf(6));
    setup.SetUp();
    EXPECT_EQ(colors, (ViewColors{1, 14, 11, 12}));
    EXPECT_EQ(sound.events, (std::vector<int>{13, 13}));
}

TEST_F(ColorsSetupTest, HelpShowsItsFiveLinesThenRedraws) {
    setup.Help();
    ASSERT_EQ(ui.helpShown.size(), 1u);
    EXPECT_EQ(ui.helpShown[0], (std::vector<std::string>{
                                   "This dialog lets you pick the four colors used to show messages.",
                                   "Click on background, quote, body or tagline and then the desired color.",
                                   "Click on OK to view the new color selections you have made.",
                                   "To restore the original color scheme, click on the default button.",
                                   "I will expand this to cover all the program's colors in the future.",
                               }));
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(helpAtRedraw, 1u);
}

}  // namespace
}  // namespace lp
