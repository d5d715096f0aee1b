#pragma once
// What every EditBox must do, whatever holds the text. Instantiate with
//   INSTANTIATE_TYPED_TEST_SUITE_P(Name, EditBoxConformance, ::testing::Types<Box>);
// Box is default-constructed once for each test.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/edit_box.h"

namespace lp::test {

template <class Box>
class EditBoxConformance : public ::testing::Test {
protected:
    // The lines as the port reports them, one by one.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < box_.LineCount(); ++i) lines.push_back(box_.LineText(i));
        return lines;
    }
    std::pair<int, int> Selection() const {
        std::pair<int, int> selection;
        box_.GetSelection(&selection.first, &selection.second);
        return selection;
    }
    void Put(const std::string& text) {
        box_.ReplaceSelection(text);
        box_.SetModified(false);
    }

    Box impl;
    EditBox& box_ = impl;
};

TYPED_TEST_SUITE_P(EditBoxConformance);

TYPED_TEST_P(EditBoxConformance, EmptyBoxHasOneEmptyLine) {
    EditBox& box = this->box_;
    EXPECT_EQ(box.LineCount(), 1);
    EXPECT_EQ(box.LineStart(0), 0);
    EXPECT_EQ(box.LineLength(0), 0);
    EXPECT_EQ(box.LineText(0), "");
    EXPECT_EQ(box.LineOfPosition(0), 0);
    EXPECT_EQ(box.TextLength(), 0);
    EXPECT_EQ(box.Text(), "");
    EXPECT_EQ(this->Selection(), std::make_pair(0, 0));
    EXPECT_FALSE(box.IsModified());
    EXPECT_TRUE(box.IsVisible());
}

TYPED_TEST_P(EditBoxConformance, OnlyCrLfIsALineBreak) {
    struct Case {
        std::string in;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // A lone LF or CR is a character of its line (a message body's byte).
        {"a\r\nb\nc\rd", {"a", "b\nc\rd"}},
        // A line that ends with CR, then one that begins with LF.
        {"x\r\r\n\ny", {"x\r", "\ny"}},
        {"\n\r", {"\n\r"}},
        // A text ending in a break has an empty last line.
        {"one\r\ntwo\r\n", {"one", "two", ""}},
        {"\r\n", {"", ""}},
        {"x\r", {"x\r"}},
    };
    for (const Case& c : cases) {
        this->box_.Clear();
        this->box_.ReplaceSelection(c.in);
        EXPECT_EQ(this->box_.Text(), c.in);
        EXPECT_EQ(this->Lines(), c.lines) << c.in;
        // Every break is one character.
        EXPECT_EQ(this->box_.TextLength(), static_cast<int>(c.in.size() - c.lines.size() + 1)) << c.in;
    }
}

TYPED_TEST_P(EditBoxConformance, LinesAndPositionsMeetAtTheBreaks) {
    EditBox& box = this->box_;
    //         0 1 2  3  4  5 6 7
    this->Put("a b\r\n\r\ncde");
    ASSERT_EQ(box.LineCount(), 3);
    EXPECT_EQ(box.TextLength(), 8);
    const int starts[] = {0, 4, 5}, lengths[] = {3, 0, 3};
    for (int line = 0; line < 3; ++line) {
        EXPECT_EQ(box.LineStart(line), starts[line]) << line;
        EXPECT_EQ(box.LineLength(line), lengths[line]) << line;
    }
    // A line's break belongs to it; the end of the text to the last line.
    const std::pair<int, int> positionLine[] = {{0, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 2}, {7, 2}, {8, 2}};
    for (auto [pos, line] : positionLine) EXPECT_EQ(box.LineOfPosition(pos), line) << pos;

    // Outside the text: no such line; positions clamp.
    EXPECT_EQ(box.LineStart(3), -1);
    EXPECT_EQ(box.LineStart(-1), -1);
    EXPECT_EQ(box.LineLength(3), 0);
    EXPECT_EQ(box.LineText(3), "");
    EXPECT_EQ(box.LineOfPosition(99), 2);
    EXPECT_EQ(box.LineOfPosition(-5), 0);

    // The empty line behind a final break starts at the end of the text.
    box.Clear();
    this->Put("ab\r\n");
    EXPECT_EQ(box.LineStart(1), 3);
    EXPECT_EQ(box.LineLength(1), 0);
    EXPECT_EQ(box.LineOfPosition(3), 1);
}

TYPED_TEST_P(EditBoxConformance, SelectionIsOrderedAndClamped) {
    EditBox& box = this->box_;
    this->Put("one\r\ntwo");
    box.SetSelection(6, 2);
    EXPECT_EQ(this->Selection(), std::make_pair(2, 6));
    EXPECT_EQ(box.CaretPosition(), 2);
    box.SetSelection(-3, 99);
    EXPECT_EQ(this->Selection(), std::make_pair(0, 7));
    EXPECT_EQ(box.CaretPosition(), 7);
    box.SetSelection(5, 5);
    EXPECT_EQ(this->Selection(), std::make_pair(5, 5));
    EXPECT_FALSE(box.IsModified());
}

TYPED_TEST_P(EditBoxConformance, ReplacesASelectionAcrossLines) {
    EditBox& box = this->box_;
    this->Put("one\r\ntwo\r\nthree");
    box.SetSelection(6, 2);  // "e", the break, "tw"
    box.ReplaceSelection("X\r\nY");
    EXPECT_EQ(box.Text(), "onX\r\nYo\r\nthree");
    EXPECT_EQ(this->Selection(), std::make_pair(5, 5));
    EXPECT_EQ(box.LineOfPosition(box.CaretPosition()), 1);
    EXPECT_EQ(box.LineStart(2), 7);
    EXPECT_TRUE(box.IsModified());

    // Joining lines: the break goes, the lines after it move up.
    box.SetSelection(6, 7);
    box.ReplaceSelection("");
    EXPECT_EQ(this->Lines(), (std::vector<std::string>{"onX", "Yothree"}));
    EXPECT_EQ(box.CaretPosition(), 6);
}

TYPED_TEST_P(EditBoxConformance, InsertsAtTheCaretAndAppendsAtTheEnd) {
    EditBox& box = this->box_;
    this->Put("ac\r\nd");
    box.SetSelection(1, 1);
    box.ReplaceSelection("b");
    EXPECT_EQ(box.Text(), "abc\r\nd");
    EXPECT_EQ(box.CaretPosition(), 2);

    // Append ignores the caret and the selection, and leaves the caret at
    // the end.
    box.SetSelection(0, 2);
    box.Append("\r\n---");
    EXPECT_EQ(box.Text(), "abc\r\nd\r\n---");
    EXPECT_EQ(this->Selection(), std::make_pair(box.TextLength(), box.TextLength()));
}

TYPED_TEST_P(EditBoxConformance, TextBetweenJoinsLinesWithCrLf) {
    EditBox& box = this->box_;
    this->Put("ab\r\ncd\r\n");
    EXPECT_EQ(box.TextBetween(1, 5), "b\r\ncd");
    EXPECT_EQ(box.TextBetween(5, 1), "b\r\ncd");
    EXPECT_EQ(box.TextBetween(0, box.LineStart(2)), "ab\r\ncd\r\n");
    EXPECT_EQ(box.TextBetween(3, 3), "");
    EXPECT_EQ(box.TextBetween(-1, 99), "ab\r\ncd\r\n");
}

TYPED_TEST_P(EditBoxConformance, EveryByteIsAGlyphAndComesBackExactly) {
    EditBox& box = this->box_;
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    // Twice, on two lines, so the breaks between them stay breaks.
    this->Put(bytes + "\r\n" + bytes);
    ASSERT_EQ(box.LineCount(), 2);
    EXPECT_EQ(box.LineText(0), bytes);
    EXPECT_EQ(box.LineText(1), bytes);
    EXPECT_EQ(box.LineLength(1), 256);
    EXPECT_EQ(box.Text(), bytes + "\r\n" + bytes);
    EXPECT_EQ(box.TextBetween(250, 258), bytes.substr(250) + "\r\n" + bytes.substr(0, 1));
    EXPECT_EQ(box.TextBetween(8, 16), bytes.substr(8, 8));
}

TYPED_TEST_P(EditBoxConformance, TellsOfEveryChangeOnceItIsDone) {
    EditBox& box = this->box_;
    std::vector<std::string> seen;  // text and caret as the handler finds them
    box.SetChangeHandler([&] { seen.push_back(box.Text() + "|" + std::to_string(box.CaretPosition())); });

    box.ReplaceSelection("ab\r\nc");
    box.SetSelection(1, 1);
    box.ReplaceSelection("X");
    box.Append("!");
    box.SetSelection(0, 2);
    box.ReplaceSelection("");
    EXPECT_EQ(seen, (std::vector<std::string>{"ab\r\nc|4", "aXb\r\nc|2", "aXb\r\nc!|6", "b\r\nc!|0"}));

    // Calls that change nothing are no change.
    seen.clear();
    box.ReplaceSelection("");
    box.SetModified(true);
    box.SetSelection(1, 3);
    box.Append("");
    EXPECT_TRUE(seen.empty());

    box.Clear();
    EXPECT_EQ(seen, std::vector<std::string>{"|0"});
    box.Clear();
    EXPECT_EQ(seen.size(), 1u);
}

// The typing rules edit the box from inside its change notice.
TYPED_TEST_P(EditBoxConformance, HandlerMayChangeTheBox) {
    EditBox& box = this->box_;
    int calls = 0;
    bool busy = false;
    box.SetChangeHandler([&] {
        ++calls;
        if (busy || box.LineLength(box.LineOfPosition(box.CaretPosition())) <= 3) return;
        busy = true;
        box.SetSelection(2, 3);
        box.ReplaceSelection("\r\n");
        busy = false;
    });
    box.ReplaceSelection("ab cd");
    EXPECT_EQ(box.Text(), "ab\r\ncd");
    EXPECT_EQ(box.CaretPosition(), 3);
    EXPECT_EQ(calls, 2);
}

TYPED_TEST_P(EditBoxConformance, ModifiedByAnyChangeClearedByClear) {
    EditBox& box = this->box_;
    box.Append("x");
    EXPECT_TRUE(box.IsModified());
    box.SetModified(false);
    box.SetSelection(0, 1);
    EXPECT_FALSE(box.IsModified());
    box.ReplaceSelection("y");
    EXPECT_TRUE(box.IsModified());
    box.Clear();
    EXPECT_FALSE(box.IsModified());
    box.SetModified(true);
    EXPECT_TRUE(box.IsModified());
}

TYPED_TEST_P(EditBoxConformance, ClearLeavesAnEmptyBox) {
    EditBox& box = this->box_;
    this->Put("one\r\ntwo\r\n");
    box.SetSelection(2, 6);
    box.Clear();
    EXPECT_EQ(box.Text(), "");
    EXPECT_EQ(box.LineCount(), 1);
    EXPECT_EQ(box.LineLength(0), 0);
    EXPECT_EQ(this->Selection(), std::make_pair(0, 0));
    box.ReplaceSelection("new");
    EXPECT_EQ(box.Text(), "new");
}

TYPED_TEST_P(EditBoxConformance, HidingKeepsTheText) {
    EditBox& box = this->box_;
    this->Put("kept");
    box.SetVisible(false);
    EXPECT_FALSE(box.IsVisible());
    box.Append("!");
    box.SetVisible(true);
    EXPECT_TRUE(box.IsVisible());
    EXPECT_EQ(box.Text(), "kept!");
}

// The line table after a run of edits that add, join and split lines at the
// start, in the middle and at the end, checked against the text itself.
TYPED_TEST_P(EditBoxConformance, LinesFollowEveryEdit) {
    EditBox& box = this->box_;
    struct Edit {
        int from, to;
        const char* text;
    };
    const Edit edits[] = {
        {0, 0, "alpha\r\nbeta\r\ngamma"}, {0, 0, "\r\n"},       {3, 3, "x\r\ny\rz"}, {4, 9, ""},
        {0, 99, "one"},                   {3, 3, "\r\n\r\n"},  {4, 4, "mid"},      {1, 8, "\r"},
        {0, 1, ""},                       {99, 99, "\r\nend"}, {2, 3, "\r\n\r\n\r\n"}, {0, 99, ""},
    };
    for (const Edit& edit : edits) {
        box.SetSelection(edit.from, edit.to);
        box.ReplaceSelection(edit.text);
        // Split Text() by hand and compare every line.
        std::string text = box.Text();
        std::vector<std::string> expected;
        std::vector<int> starts{0};
        size_t at = 0;
        for (size_t brk; (brk = text.find("\r\n", at)) != std::string::npos; at = brk + 2) {
            expected.push_back(text.substr(at, brk - at));
            starts.push_back(starts.back() + static_cast<int>(brk - at) + 1);
        }
        expected.push_back(text.substr(at));
        SCOPED_TRACE(text);
        ASSERT_EQ(this->Lines(), expected);
        for (int line = 0; line < box.LineCount(); ++line) {
            EXPECT_EQ(box.LineStart(line), starts[static_cast<size_t>(line)]) << line;
            EXPECT_EQ(box.LineLength(line), static_cast<int>(expected[static_cast<size_t>(line)].size())) << line;
            EXPECT_EQ(box.LineOfPosition(box.LineStart(line)), line);
        }
        EXPECT_EQ(box.TextLength(), starts.back() + static_cast<int>(expected.back().size()));
    }
}

REGISTER_TYPED_TEST_SUITE_P(EditBoxConformance, EmptyBoxHasOneEmptyLine, OnlyCrLfIsALineBreak,
                            LinesAndPositionsMeetAtTheBreaks, SelectionIsOrderedAndClamped,
                            ReplacesASelectionAcrossLines, LinesFollowEveryEdit, InsertsAtTheCaretAndAppendsAtTheEnd,
                            TextBetweenJoinsLinesWithCrLf, EveryByteIsAGlyphAndComesBackExactly,
                            TellsOfEveryChangeOnceItIsDone, HandlerMayChangeTheBox,
                            ModifiedByAnyChangeClearedByClear, ClearLeavesAnEmptyBox, HidingKeepsTheText);

}  // namespace lp::test
