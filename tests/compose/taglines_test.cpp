#include "compose/taglines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui.h"
#include "state/app_state.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kThreeLines = "first\r\nsecond\r\nthird\r\n";
constexpr const char* kNotFound = "Tagline file 'lp.tag' not found.Creating default tagline file!";

enum Mode { kDontChange, kSequence, kRandom, kGuessBest, kNoMode };

class TaglinesTest : public ::testing::Test {
protected:
    TaglinesTest() {
        state.programDirectory = dir.path();
        state.settings.currentTagline = "as before";
    }

    void SetMode(Mode mode) {
        Settings& s = state.settings;
        s.tagDontChange = mode == kDontChange;
        s.tagPickSequence = mode == kSequence;
        s.tagPickRandom = mode == kRandom;
        s.tagGuessBest = mode == kGuessBest;
    }

    // The taglines of count picks in a row.
    std::vector<std::string> Picks(int count) {
        std::vector<std::string> picked;
        for (int i = 0; i < count; ++i) {
            PickTagline(state, tags, ui);
            picked.push_back(state.settings.currentTagline);
        }
        return picked;
    }

    test::TempDir dir;
    AppState state;
    TaglineState tags;
    test::ScriptedUi ui;
};

TEST_F(TaglinesTest, InSequenceRunsThroughTheFileAndStartsAgain) {
    dir.Write("lp.tag", kThreeLines);
    SetMode(kSequence);
    EXPECT_THAT(Picks(5), ElementsAre("first", "second", "third", "first", "second"));
    EXPECT_EQ(tags.tagCount, 3);
    EXPECT_THAT(ui.boxes, IsEmpty());
}

TEST_F(TaglinesTest, InSequenceGoesOnFromWhereTheManagerLeftTheIndex) {
    dir.Write("lp.tag", kThreeLines);
    SetMode(kSequence);
    tags.tagIndex = 2;
    EXPECT_THAT(Picks(2), ElementsAre("third", "first"));
}

TEST_F(TaglinesTest, SequenceTakesSequenceOverRandomWhenBothAreOn) {
    dir.Write("lp.tag", kThreeLines);
    SetMode(kSequence);
    state.settings.tagPickRandom = 1;
    tags.random = [](int) { return 3; };
    EXPECT_THAT(Picks(2), ElementsAre("first", "second"));
}

TEST_F(TaglinesTest, AtRandomCanPickEveryLineTheLastIncluded) {
    dir.Write("lp.tag", kThreeLines);
    SetMode(kRandom);
    std::vector<int> askedFor;
    int draws = 0;
    tags.random = [&](int count) {
        askedFor.push_back(count);
        return draws++ % count + 1;
    };
    EXPECT_THAT(Picks(3), ElementsAre("first", "second", "third"));
    EXPECT_THAT(askedFor, ElementsAre(3, 3, 3));
    EXPECT_EQ(tags.tagIndex, 3);
}

TEST_F(TaglinesTest, TheClockSeededSourceStaysWithinOneToCount) {
    TaglineRandom random = ClockSeededRandom();
    std::vector<bool> seen(4, false);
    for (int i = 0; i < 2000; ++i) {
        int n = random(3);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 3);
        seen[n] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
    EXPECT_EQ(random(1), 1);
}

TEST_F(TaglinesTest, ModesThatDoNotPickTouchNeitherFileNorTagline) {
    for (Mode mode : {kDontChange, kGuessBest, kNoMode}) {
        SCOPED_TRACE(mode);
        SetMode(mode);
        PickTagline(state, tags, ui);
        EXPECT_EQ(state.settings.currentTagline, "as before");
        EXPECT_THAT(test::NamesIn(dir.path()), IsEmpty());
        EXPECT_THAT(ui.boxes, IsEmpty());
    }
}

TEST_F(TaglinesTest, AMissingFileIsCreatedWithTheDefaultsAndThePickGoesOn) {
    SetMode(kSequence);
    PickTagline(state, tags, ui);

    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, kNotFound);
    EXPECT_EQ(ui.boxes[0].caption, "Larkpost");
    EXPECT_EQ(ui.boxes[0].style, kBoxStop);

    std::string bytes = dir.Read("lp.tag");
    EXPECT_EQ(bytes, DefaultTaglineFile());
    std::vector<std::string> lines = TaglineLines(bytes);
    ASSERT_EQ(lines.size(), 19u);
    for (const std::string& line : lines) {
        EXPECT_FALSE(line.empty());
        // Under the tearline it gets 14 characters in front and must still fit 77.
        EXPECT_LE(line.size() + 14, 77u) << line;
    }
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    EXPECT_EQ(state.settings.currentTagline, lines[0]);
    EXPECT_EQ(tags.tagCount, 19);
}

TEST_F(TaglinesTest, CheckingKeepsAFileThereInAnySpelling) {
    for (const char* name : {"lp.tag", "LP.TAG"}) {
        SCOPED_TRACE(name);
        test::TempDir other;
        other.Write(name, "mine\r\n");
        EXPECT_TRUE(CheckTaglineFile(other.path(), ui));
        EXPECT_THAT(test::NamesIn(other.path()), ElementsAre(name));
        EXPECT_EQ(other.Read(name), "mine\r\n");
    }
    EXPECT_THAT(ui.boxes, IsEmpty());
}

TEST_F(TaglinesTest, AnUpperCaseFileIsPickedFrom) {
    dir.Write("LP.TAG", "DOS days\r\n");
    SetMode(kSequence);
    EXPECT_THAT(Picks(1), ElementsAre("DOS days"));
}

TEST_F(TaglinesTest, AFileThatCannotBeMadeKeepsTheTagline) {
    // A directory in the way: lp.tag can be neither found nor written.
    dir.MakeDir("lp.tag");
    SetMode(kRandom);
    PickTagline(state, tags, ui);
    EXPECT_EQ(state.settings.currentTagline, "as before");
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, kNotFound);
    EXPECT_EQ(ui.boxes[1].style, kBoxExclamation);
}

TEST(TaglineLines, SplitsLikeTheFileIsRead) {
    const std::string longLine(300, 'x');
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {""}},
        {"one", {"one"}},
        {"one\r\n", {"one"}},
        {"one\r\ntwo", {"one", "two"}},
        {"a\nb\rc\r\n", {"a", "b", "c"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"\r\n", {""}},
        {longLine + "\r\nnext", {std::string(255, 'x'), "next"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(TaglineLines(c.bytes), c.lines);
    }
}

TEST_F(TaglinesTest, AnEmptyFileCountsOneEmptyTagline) {
    dir.Write("lp.tag", "");
    SetMode(kSequence);
    EXPECT_THAT(Picks(2), ElementsAre("", ""));
    EXPECT_EQ(tags.tagCount, 1);
}

}  // namespace
}  // namespace lp
