#include "compose/tagline_steal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "compose/compose_dialogs.h"
#include "compose/taglines.h"
#include "platform/text_buffer.h"
#include "platform/ui.h"
#include "state/app_state.h"
#include "support/quiet_views.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// STEALTAG as a test answers it: what it opened with is kept, and the
// answer is made from it (nothing: Cancel).
class FakeStealDialog : public ComposeDialogs {
public:
    std::optional<StealTagline> RunStealTagline(const StealTagline& start) override {
        opened.push_back(start);
        return answer(start);
    }
    std::function<std::optional<StealTagline>(const StealTagline&)> answer = [](const StealTagline& s) {
        return std::optional<StealTagline>(s);
    };
    std::vector<StealTagline> opened;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
}

std::string Under(const std::vector<std::string>& lines) {
    TextBuffer box;
    box.Append(Joined(lines));
    return TaglineUnderTearline(box);
}

struct TearlineCase {
    const char* name;
    std::vector<std::string> lines;
    std::string grabbed;
};

void PrintTo(const TearlineCase& c, std::ostream* out) { *out << c.name; }

class TaglineUnderTearlineTest : public ::testing::TestWithParam<TearlineCase> {};

TEST_P(TaglineUnderTearlineTest, Grabs) { EXPECT_EQ(Under(GetParam().lines), GetParam().grabbed); }

INSTANTIATE_TEST_SUITE_P(
    Lines, TaglineUnderTearlineTest,
    ::testing::Values(
        TearlineCase{"OurOwnTaglineLine", {"Hi", "---", " \xFE LP 1.15 \xFE Larks sing."}, "Larks sing."},
        TearlineCase{"AsteriskNameAsterisk", {"Hi", "--- Door 2.0", " *Mailer* Read it offline."}, "Read it offline."},
        TearlineCase{"OneSeparatorOnly", {"Hi", "---", " * no second star"}, ""},
        TearlineCase{"TheFirstLineIsLookedAt", {"--- ", " \xFE X \xFE on top"}, "on top"},
        TearlineCase{"TearlineOnTheLastLine", {"Hi", " \xFE X \xFE above", "---"}, ""},
        TearlineCase{"TearlineLastBehindALineBreak", {"Hi", "---", ""}, ""},
        TearlineCase{"NoTearline", {"Hi", "-- ", " \xFE X \xFE tag"}, ""},
        TearlineCase{"ShortLineUnderIt", {"---", "**"}, ""},
        TearlineCase{"TheLowestTearlineCounts", {"---", "*a* upper", "---", "*b* lower"}, "lower"},
        TearlineCase{"NothingBehindTheSecond", {"---", "*a* "}, ""},
        TearlineCase{"TwoCharactersBehindIt", {"---", "*a* x"}, "x"},
        TearlineCase{"Byte254BeforeAsterisk", {"---", "* \xFE one * two \xFE three"}, "three"}),
    ::testing::PrintToStringParamName());

TEST(TaglineUnderTearline, KeepsTheGrabBufferWithin255) {
    EXPECT_EQ(Under({"---", "*a* " + std::string(400, 'x')}), std::string(255, 'x'));
}

class TaglineStealTest : public ::testing::Test {
protected:
    TaglineStealTest() {
        state.programDirectory = dir.path();
        state.settings.currentTagline = "as before";
        dir.Write("lp.tag", "one\r\ntwo");  // edited elsewhere: no break at the end
        tags.tagCount = 2;
    }

    void ShowMessage(const std::vector<std::string>& lines) {
        box.Clear();
        box.Append(Joined(lines));
        GrabTaglineFromMessage(state, tags, box, dialogs, ui);
    }

    // The box counts a line break as one character.
    static int Position(const std::string& text) {
        int breaks = 0;
        for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++breaks;
        return static_cast<int>(text.size()) - breaks;
    }

    void Select(const std::string& text, const std::string& marked) {
        box.Clear();
        box.Append(text);
        const int from = Position(text.substr(0, text.find(marked)));
        box.SetSelection(from, from + Position(marked));
    }

    const std::vector<std::string> kSigned = {"Hi", "---", " \xFE LP 1.15 \xFE Larks sing."};

    test::TempDir dir;
    AppState state;
    TaglineState tags;
    TextBuffer box;
    FakeStealDialog dialogs;
    test::ScriptedUi ui;
};

TEST_F(TaglineStealTest, AGrabTakenWithOkBecomesTheTaglineAndANewLineOfTheFile) {
    ShowMessage(kSigned);
    ASSERT_EQ(dialogs.opened.size(), 1u);
    EXPECT_EQ(dialogs.opened[0].text, "Larks sing.");
    EXPECT_FALSE(dialogs.opened[0].stopStealing);
    EXPECT_FALSE(dialogs.opened[0].stopAsking);
    EXPECT_EQ(state.settings.currentTagline, "Larks sing.");
    EXPECT_EQ(dir.Read("lp.tag"), "one\r\ntwo\r\nLarks sing.\r\n");
    EXPECT_EQ(tags.tagCount, 3);
    EXPECT_THAT(ui.boxes, IsEmpty());
}

TEST_F(TaglineStealTest, NothingIsOfferedWhenAskingOrGrabbingIsOff) {
    for (auto flag : {&Settings::askGrabOff, &Settings::autoGrabOff}) {
        state.settings.askGrabOff = state.settings.autoGrabOff = 0;
        state.settings.*flag = 1;
        ShowMessage(kSigned);
    }
    EXPECT_THAT(dialogs.opened, IsEmpty());
    EXPECT_EQ(state.settings.currentTagline, "as before");
    EXPECT_EQ(dir.Read("lp.tag"), "one\r\ntwo");
}

TEST_F(TaglineStealTest, CancelStoresNothingNotEvenTheCheckBoxes) {
    dialogs.answer = [](const StealTagline&) { return std::nullopt; };
    ShowMessage(kSigned);
    EXPECT_EQ(dialogs.opened.size(), 1u);
    EXPECT_EQ(state.settings.currentTagline, "as before");
    EXPECT_EQ(state.settings.autoGrabOff, 0);
    EXPECT_EQ(dir.Read("lp.tag"), "one\r\ntwo");
    EXPECT_EQ(tags.tagCount, 2);
}

TEST_F(TaglineStealTest, OkStoresTheCheckBoxesAndAnEmptiedTextStealsNothing) {
    dialogs.answer = [](const StealTagline&) { return StealTagline{"", true, true}; };
    ShowMessage(kSigned);
    EXPECT_THAT(ui.Texts(), ElementsAre("\r\n\r\nNothing to steal!"));
    EXPECT_EQ(ui.boxes[0].style, kBoxInformation);
    EXPECT_EQ(state.settings.autoGrabOff, 1);
    EXPECT_EQ(state.settings.askGrabOff, 1);
    EXPECT_EQ(state.settings.currentTagline, "as before");
    EXPECT_EQ(dir.Read("lp.tag"), "one\r\ntwo");
}

TEST_F(TaglineStealTest, OkTakesAtMost249Characters) {
    dialogs.answer = [](const StealTagline&) { return StealTagline{std::string(300, 'z'), false, false}; };
    ShowMessage(kSigned);
    EXPECT_EQ(state.settings.currentTagline, std::string(249, 'z'));
    EXPECT_EQ(dir.Read("lp.tag"), "one\r\ntwo\r\n" + std::string(249, 'z') + "\r\n");
}

TEST_F(TaglineStealTest, AReadOnlyFileIsLeftAsItIsAndTheUserTold) {
    ASSERT_EQ(chmod(dir.File("lp.tag").c_str(), 0444), 0);
    ShowMessage(kSigned);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_THAT(ui.boxes[0].text, ::testing::HasSubstr("is read-only"));
    EXPECT_EQ(dir.Read("lp.tag"), "one\r\ntwo");
    EXPECT_EQ(tags.tagCount, 2);
}

TEST_F(TaglineStealTest, AMissingFileIsMadeWithTheStolenLine) {
    std::remove(dir.File("lp.tag").c_str());
    ShowMessage(kSigned);
    EXPECT_EQ(dir.Read("lp.tag"), "Larks sing.\r\n");
}

TEST_F(TaglineStealTest, NoSelectionHasNothingToSteal) {
    box.Append("Some text");
    StealSelectedTagline(state, box, dialogs, ui);
    EXPECT_THAT(ui.Texts(), ElementsAre("\r\n\r\nNothing marked to steal!"));
    EXPECT_EQ(ui.boxes[0].style, kBoxInformation);
    EXPECT_THAT(dialogs.opened, IsEmpty());
}

TEST_F(TaglineStealTest, ASelectionOverLinesIsStolenAsOneLine) {
    Select("Quote:\r\nRead it\r\noffline.\r\nBye", "Read it\r\noffline.");
    StealSelectedTagline(state, box, dialogs, ui);
    ASSERT_EQ(dialogs.opened.size(), 1u);
    EXPECT_EQ(dialogs.opened[0].text, "Read it offline.");
    EXPECT_EQ(state.settings.currentTagline, "Read it offline.");
    EXPECT_EQ(dir.Read("lp.tag"), "one\r\ntwo\r\nRead it offline.\r\n");
    EXPECT_EQ(tags.tagCount, 2);  // a stolen selection is not counted
}

TEST_F(TaglineStealTest, ALongSelectionIsOfferedCutTo255) {
    const std::string marked(300, 'm');
    Select("[" + marked + "]", marked);
    dialogs.answer = [](const StealTagline&) { return std::nullopt; };
    StealSelectedTagline(state, box, dialogs, ui);
    ASSERT_EQ(dialogs.opened.size(), 1u);
    EXPECT_EQ(dialogs.opened[0].text, std::string(255, 'm'));
    EXPECT_EQ(state.settings.currentTagline, "as before");
    EXPECT_EQ(dir.Read("lp.tag"), "one\r\ntwo");
}

TEST_F(TaglineStealTest, AStolenSelectionEmptiedWithOkEmptiesTheTaglineOnly) {
    Select("pick me", "pick");
    dialogs.answer = [](const StealTagline&) { return StealTagline{"", false, true}; };
    StealSelectedTagline(state, box, dialogs, ui);
    EXPECT_EQ(state.settings.currentTagline, "");
    EXPECT_EQ(state.settings.askGrabOff, 1);
    EXPECT_EQ(dir.Read("lp.tag"), "one\r\ntwo");
    EXPECT_THAT(ui.boxes, IsEmpty());
}

}  // namespace
}  // namespace lp
