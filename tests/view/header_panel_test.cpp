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

struct PositionCase {
    const char* name;
    ViewMode mode;
    int32_t position;
    const char* number;
};

void PrintTo(const PositionCase& c, std::ostream* out) { *out << c.name; }

class HeaderPanelPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(HeaderPanelPosition, IsCountedInTheListOfTheMode) {
    const PositionCase& c = GetParam();
    AppState state = SampleState();
    state.viewMode = c.mode;
    state.settings.currentPosition = c.position;
    HeaderPanel panel = HeaderPanelFor(state, 640);
    const PanelText* number = TextAt(panel, 365, 4);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text, c.number);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HeaderPanelPosition,
    ::testing::Values(PositionCase{"Other", ViewMode::kOther, 5, "1234   5 of 20"},
                      PositionCase{"Personal", ViewMode::kPersonal, 2, "1234   2 of 3"},
                      PositionCase{"All", ViewMode::kAll, 8, "1234   8 of 8"},
                      // A mode of no known kind counts everything.
                      PositionCase{"UnknownMode", static_cast<ViewMode>(9), 1, "1234   1 of 20"}),
    ::testing::PrintToStringParamName());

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

struct StatusCase {
    const char* name;
    std::string status;
    const char* words;
};

void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class HeaderPanelStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(HeaderPanelStatus, ByteBecomesItsWords) {
    AppState state = SampleState();
    state.settings.header.status = GetParam().status;
    EXPECT_EQ(TextAt(HeaderPanelFor(state, 640), 365, 43)->text, GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, HeaderPanelStatus,
    ::testing::Values(StatusCase{"Dash", "-", "Public, Read"}, StatusCase{"Plus", "+", "Private, Unread"},
                      StatusCase{"Star", "*", "Private, Read"}, StatusCase{"Tilde", "~", "Public, Unread"},
                      StatusCase{"Blank", " ", "Public, Unread"}, StatusCase{"Empty", "", "Public, Unread"}),
    ::testing::PrintToStringParamName());

struct WidthCase {
    const char* name;
    int width;
    PanelRect rect;
};

void PrintTo(const WidthCase& c, std::ostream* out) { *out << c.name; }

class HeaderPanelWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(HeaderPanelWidth, EndsLeftOfTheButtonBarAndTextsAreNotCut) {
    const WidthCase& c = GetParam();
    const auto wide = HeaderPanelFor(SampleState(), 640).texts;
    HeaderPanel panel = HeaderPanelFor(SampleState(), c.width);
    EXPECT_EQ(panel.rect, c.rect);
    EXPECT_EQ(panel.texts, wide);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, HeaderPanelWidth,
    ::testing::Values(WidthCase{"Width640", 640, {0, 0, 576, 58}}, WidthCase{"Width1024", 1024, {0, 0, 960, 58}},
                      // Narrower than the right-hand column.
                      WidthCase{"Width300", 300, {0, 0, 236, 58}}, WidthCase{"Width40", 40, {0, 0, -24, 58}}),
    ::testing::PrintToStringParamName());

TEST(HeaderPanel, PanelIsEmptyOnlyWhenTheButtonBarTakesTheWholeWidth) {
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

struct ClickCase {
    const char* name;
    PointerButton button;
    int y;
    HeaderClick click;
};

void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

class HeaderClickRow : public ::testing::TestWithParam<ClickCase> {};

TEST_P(HeaderClickRow, DecidesBetweenViewSwitchAndLineMark) {
    EXPECT_EQ(HeaderClickAt(GetParam().button, GetParam().y), GetParam().click);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, HeaderClickRow,
    ::testing::Values(ClickCase{"LeftAtTop", PointerButton::kLeft, 0, HeaderClick::kShowEditBox},
                      ClickCase{"LeftAtLastPanelRow", PointerButton::kLeft, 58, HeaderClick::kShowEditBox},
                      ClickCase{"LeftBelowThePanel", PointerButton::kLeft, 59, HeaderClick::kToggleLineMark},
                      ClickCase{"LeftFurtherDown", PointerButton::kLeft, 65, HeaderClick::kToggleLineMark},
                      ClickCase{"RightAtTop", PointerButton::kRight, 0, HeaderClick::kShowColorText},
                      ClickCase{"RightAtLastPanelRow", PointerButton::kRight, 58, HeaderClick::kShowColorText},
                      ClickCase{"RightBelowThePanel", PointerButton::kRight, 59, HeaderClick::kToggleLineMark},
                      ClickCase{"RightFarDown", PointerButton::kRight, 400, HeaderClick::kToggleLineMark},
                      ClickCase{"OtherInThePanel", PointerButton::kOther, 10, HeaderClick::kNone},
                      ClickCase{"OtherBelowThePanel", PointerButton::kOther, 70, HeaderClick::kNone}),
    ::testing::PrintToStringParamName());

}  // namespace
}  // namespace lp
