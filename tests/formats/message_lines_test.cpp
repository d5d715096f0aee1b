#include "formats/message_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lp {
namespace {

std::string Field(std::string text) {
    text.resize(kLineFieldWidth, ' ');
    return text;
}

std::string SelectorLine(const std::string& sender, const std::string& to, const std::string& subject) {
    return sender + " > " + Field(to) + " : " + Field(subject);
}

std::vector<std::string> Lines(const MessageLines& lines) {
    std::vector<std::string> all;
    for (int i = 0; i < lines.Count(); ++i) all.push_back(lines.Line(i));
    return all;
}

TEST(MessageLines, EveryLineComesBackByteForByte) {
    const std::vector<std::string> inserted = {
        SelectorLine("JOHN SMITH", "ALL", "Re: modems"),
        SelectorLine("JOHN SMITH", "ALL", "Re: modems"),  // the same parts again
        SelectorLine("A > B", "C : D", " > : "),          // the separators inside the fields
        SelectorLine("", "", ""),
        SelectorLine(std::string("NUL\0IN", 6), std::string(25, '\xdb'), "\x01\x1a\r\n"),
        "line 128",            // too short for the selector's shape
        std::string(56, 'x'),  // long enough, without its separators
        "",
    };
    MessageLines lines;
    for (const std::string& line : inserted) EXPECT_GE(lines.Insert(line, -1), 0);
    lines.Append("MARY ANN", Field("BOB"), Field("Hello"));
    lines.Append("SHORT", "FIELDS", "ARE KEPT WHOLE");

    std::vector<std::string> expected = inserted;
    expected.push_back(SelectorLine("MARY ANN", "BOB", "Hello"));
    expected.push_back("SHORT > FIELDS : ARE KEPT WHOLE");
    EXPECT_EQ(Lines(lines), expected);
    EXPECT_EQ(lines.ToField(0), Field("ALL"));
    EXPECT_EQ(lines.SubjectField(2), Field(" > : "));
    EXPECT_EQ(lines.ToField(8), Field("BOB"));
    for (int other : {5, 6, 7, 9, -1, 10}) {
        EXPECT_EQ(lines.ToField(other), "") << other;
        EXPECT_EQ(lines.SubjectField(other), "") << other;
    }
    EXPECT_EQ(lines.Line(10), "");
}

TEST(MessageLines, InsertsWhereToldAndTheSelectionMovesWithItsLine) {
    MessageLines lines;
    lines.Insert("b", -1);
    lines.Insert("d", -1);
    lines.SetSelIndex(1);
    EXPECT_EQ(lines.Insert("a", 0), 0);
    EXPECT_EQ(lines.Insert("c", 2), 2);
    EXPECT_EQ(lines.Insert("e", lines.Count()), 4);
    EXPECT_EQ(lines.Insert("x", 6), -1);
    EXPECT_EQ(lines.Insert("x", -2), -1);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(lines.Line(lines.GetSelIndex()), "d");
    lines.SetSelIndex(5);
    EXPECT_EQ(lines.GetSelIndex(), -1);
    lines.SetSelIndex(0);
    lines.Clear();
    EXPECT_EQ(lines.Count(), 0);
    EXPECT_EQ(lines.GetSelIndex(), -1);
}

// Parts fill one block after another; a field taken early still reads the
// same once many more lines than one block holds have come in.
TEST(MessageLines, AFieldTakenEarlyStaysValidWhileLinesArrive) {
    MessageLines lines;
    lines.Append("FIRST", Field("SOMEONE"), Field("The first subject"));
    std::string_view to = lines.ToField(0);
    for (int i = 0; i < 20000; ++i)
        lines.Append("SENDER " + std::to_string(i), Field("TO " + std::to_string(i)), Field(std::to_string(i)));
    EXPECT_EQ(to, Field("SOMEONE"));
    EXPECT_EQ(lines.Line(20000), SelectorLine("SENDER 19999", "TO 19999", "19999"));

    lines.SetSelIndex(3);
    MessageLines moved = std::move(lines);
    EXPECT_EQ(moved.Count(), 20001);
    EXPECT_EQ(moved.GetSelIndex(), 3);
    EXPECT_EQ(moved.SubjectField(0), Field("The first subject"));
    EXPECT_EQ(lines.Count(), 0);  // NOLINT(bugprone-use-after-move): a list moved from is empty
    EXPECT_EQ(lines.GetSelIndex(), -1);
}

}  // namespace
}  // namespace lp

namespace lp {
namespace {

// Past two million distinct parts a line's parts no longer pack into eight
// bytes: every line, those before and those after, still reads back whole,
// and lines inserted in the middle keep their places.
TEST(MessageLines, MoreDistinctPartsThanEightBytesHoldStillReadBack) {
    MessageLines lines;
    auto field = [](const std::string& text) { return text + std::string(kLineFieldWidth - text.size(), ' '); };
    auto line = [&](int i) {
        return "S" + std::to_string(i) + " > " + field("T" + std::to_string(i)) + " : " + field("U" + std::to_string(i));
    };
    constexpr int kLines = (1 << 21) / 3 + 10;  // three new parts a line
    for (int i = 0; i < kLines; ++i) {
        const std::string to = field("T" + std::to_string(i)), subject = field("U" + std::to_string(i));
        lines.Append("S" + std::to_string(i), to, subject);
        if (i == 5) lines.Insert("a line of another shape", 3);
    }
    lines.Insert(line(7), 1);
    ASSERT_EQ(lines.Count(), kLines + 2);
    EXPECT_EQ(lines.Line(0), line(0));
    EXPECT_EQ(lines.Line(1), line(7));
    EXPECT_EQ(lines.Line(4), "a line of another shape");
    EXPECT_EQ(lines.Line(5), line(3));
    EXPECT_EQ(lines.Line(kLines + 1), line(kLines - 1));
    EXPECT_EQ(lines.ToField(kLines + 1), field("T" + std::to_string(kLines - 1)));
    EXPECT_EQ(lines.SubjectField(kLines), field("U" + std::to_string(kLines - 2)));
    EXPECT_EQ(lines.ToField(4), "");
}

}  // namespace
}  // namespace lp
