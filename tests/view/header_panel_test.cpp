#include "view/header_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "state/app_state.h"

namespace lp {
namespace {

std::string Padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// Message 1234 in conference 7, as showing it leaves the state: fields at their
// stored widths, trailing blanks kept.
AppState SampleState() {
    AppState state;
    HeaderFields& h = state.settings.header;
    h.status = "-";
    h.num = Padded("1234", 7);
    h.date = "03-15-94";
    h.time = "21:07";
    h.to = Padded("JOHN SMITH", 25);
    h.from = Padded("SYSOP", 25);
    h.subj = Padded("Re: Hello", 25);
    h.ref = Padded("1200", 8);
    state.currentConference = 7;
    state.conferenceName = "LINUX - 7";
    state.viewMode = ViewMode::kOther;
    state.totalCount = 20;
    state.messageOnShow = true;
    state.personalCount = 3;
    state.allCount = 8;
    state.settings.currentPosition = 5;
    return state;
}

const std::vector<PanelText> kLabels = {
    {10, 4, "Date", kHeaderLabel},    {10, 17, "To", kHeaderLabel},
    {10, 30, "From", kHeaderLabel},   {10, 43, "Subj", kHeaderLabel},
    {300, 4, "Num", kHeaderLabel},    {300, 17, "Conf", kHeaderLabel},
    {300, 30, "Ref", kHeaderLabel},   {300, 43, "Status", kHeaderLabel},
};

const PanelText* TextAt(const HeaderPanel& panel, int x, int y) {
    auto it = std::find_if(panel.texts.rbegin(), panel.texts.rend(),
                           [&](const PanelText& t) { return t.x == x && t.y == y; });
    return it == panel.texts.rend() ? nullptr : &*it;
}

TEST(HeaderPanel, ShowsLabelsThenTheValuesOfTheMessageOnShow) {
    HeaderPanel panel = HeaderPanelFor(SampleState(), 640);
    std::vector<PanelText> expected = kLabels;
    expected.insert(expected.end(), {
        {75, 4, "03-15-94", kHeaderValue},
        {150, 4, "21:07", kHeaderValue},
        {75, 17, Padded("JOHN SMITH", 25), kHeaderValue},
        {75, 30, Padded("SYSOP", 25), kHeaderSender},
        {75, 43, Padded("Re: Hello", 25), kHeaderValue},
        {365, 4, "1234   5 of 20", kHeaderValue},
        {365, 17, "LINUX - 7", kHeaderValue},
        {365, 30, Padded("1200", 8), kHeaderValue},
        {365, 43, "Public, Read", kHeaderValue},
    });
    EXPECT_EQ(panel.texts, expected);
    EXPECT_EQ(kHeaderBlue, (Rgb{0, 0, 128}));
    EXPECT_EQ(kHeaderSender, (Rgb{255, 0, 255}));
    EXPECT_EQ(kHeaderValue, (Rgb{255, 255, 0}));
}

TEST(HeaderPanel, PositionIsCountedInTheListOfTheMode) {
    struct Case { ViewMode mode; int32_t position; const char* number; } cases[] = {
        {ViewMode::kOther, 5, "1234   5 of 20"},
        {ViewMode::kPersonal, 2, "1234   2 of 3"},
        {ViewMode::kAll, 8, "1234   8 of 8"},
        {static_cast<ViewMode>(9), 1, "1234   1 of 20"},  // a mode of no known kind counts everything
    };
    for (const auto& c : cases) {
        AppState state = SampleState();
        state.viewMode = c.mode;
        state.settings.currentPosition = c.position;
        HeaderPanel panel = HeaderPanelFor(state, 640);
        const PanelText* number = TextAt(panel, 365, 4);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->text, c.number) << "mode " << int(c.mode);
    }
}

TEST(HeaderPanel, PersonalMailOfAPacketShowsItsOwnCount) {
    AppState state = SampleState();
    state.totalCount = 40;
    state.personalCount = 3;
    state.viewMode = ViewMode::kPersonal;
    state.settings.currentPosition = 2;
    state.settings.header.num = Padded("987", 7);
    EXPECT_EQ(TextAt(HeaderPanelFor(state, 640), 365, 4)->text, "987    2 of 3");
}

TEST(HeaderPanel, WithoutMessagesOnlyTheLabelsShow) {
    for (int32_t total : {0, -1}) {
        AppState state = SampleState();  // the last header is still in the fields
        state.totalCount = total;
        EXPECT_EQ(HeaderPanelFor(state, 640).texts, kLabels) << total;
    }
    // Messages, but the one to show could not be read.
    AppState state = SampleState();
    state.messageOnShow = false;
    EXPECT_EQ(HeaderPanelFor(state, 640).texts, kLabels);
}

TEST(HeaderPanel, StatusByteBecomesItsWords) {
    struct Case { std::string status; const char* words; } cases[] = {
        {"-", "Public, Read"},   {"+", "Private, Unread"}, {"*", "Private, Read"},
        {"~", "Public, Unread"}, {" ", "Public, Unread"},  {"", "Public, Unread"},
    };
    for (const auto& c : cases) {
        AppState state = SampleState();
        state.settings.header.status = c.status;
        EXPECT_EQ(TextAt(HeaderPanelFor(state, 640), 365, 43)->text, c.words) << "'" << c.status << "'";
    }
}

TEST(HeaderPanel, PanelEndsLeftOfTheButtonBarAndTextsAreNotCut) {
    struct Case { int width; PanelRect rect; } cases[] = {
        {640, {0, 0, 576, 58}},
        {1024, {0, 0, 960, 58}},
        {300, {0, 0, 236, 58}},  // narrower than the right-hand column
        {40, {0, 0, -24, 58}},
    };
    const auto wide = HeaderPanelFor(SampleState(), 640).texts;
    for (const auto& c : cases) {
        HeaderPanel panel = HeaderPanelFor(SampleState(), c.width);
        EXPECT_EQ(panel.rect, c.rect) << c.width;
        EXPECT_EQ(panel.texts, wide) << c.width;
    }
    EXPECT_TRUE(HeaderPanelFor(SampleState(), 40).rect.empty());
    EXPECT_FALSE(HeaderPanelFor(SampleState(), 64).rect.empty());
}

TEST(HeaderPanel, LongSubjectIsDrawnWholeOverTheLabelItReaches) {
    AppState state = SampleState();
    const std::string subject(31, 'S');  // ends at x = 75 + 31 * 8 = 323, past "Status" at 300
    state.settings.header.subj = subject;
    const auto& texts = HeaderPanelFor(state, 640).texts;
    auto label = std::find_if(texts.begin(), texts.end(), [](const PanelText& t) { return t.text == "Status"; });
    auto subj = std::find_if(texts.begin(), texts.end(), [&](const PanelText& t) { return t.text == subject; });
    ASSERT_NE(subj, texts.end());
    EXPECT_EQ(subj->x, 75);
    EXPECT_GT(subj - texts.begin(), label - texts.begin());
}

TEST(HeaderPanel, FieldEndsAtItsTerminator) {
    AppState state = SampleState();
    state.settings.header.from = std::string("SYSOP\0JUNK", 10);
    EXPECT_EQ(TextAt(HeaderPanelFor(state, 640), 75, 30)->text, "SYSOP");
}

TEST(HeaderClick, RowDecidesBetweenViewSwitchAndLineMark) {
    struct Case { PointerButton button; int y; HeaderClick click; } cases[] = {
        {PointerButton::kLeft, 0, HeaderClick::kShowEditBox},
        {PointerButton::kLeft, 58, HeaderClick::kShowEditBox},
        {PointerButton::kLeft, 59, HeaderClick::kToggleLineMark},
        {PointerButton::kLeft, 65, HeaderClick::kToggleLineMark},
        {PointerButton::kRight, 0, HeaderClick::kShowColorText},
        {PointerButton::kRight, 58, HeaderClick::kShowColorText},
        {PointerButton::kRight, 59, HeaderClick::kToggleLineMark},
        {PointerButton::kRight, 400, HeaderClick::kToggleLineMark},
        {PointerButton::kOther, 10, HeaderClick::kNone},
        {PointerButton::kOther, 70, HeaderClick::kNone},
    };
    for (const auto& c : cases) EXPECT_EQ(HeaderClickAt(c.button, c.y), c.click) << c.y;
}

}  // namespace
}  // namespace lp
