#pragma once
// The typing rules over any EditBox. Typing is simulated as the window sees
// it: one character at a time goes in at the caret, and the box's change
// handler runs the rules. Instantiate with
//   INSTANTIATE_TYPED_TEST_SUITE_P(Name, TypingRulesTest, ::testing::Types<Box>);

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compose/typing_rules.h"
#include "formats/settings.h"
#include "platform/edit_box.h"

namespace lp::test {

using Lines = std::vector<std::string>;
// Line and column of the caret.
using Caret = std::pair<int, int>;

inline std::string Blanks(int count) { return std::string(static_cast<size_t>(count), ' '); }

inline std::string Repeat(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// The indentation of the default left margin.
inline const std::string kIndent = Blanks(8);

template <class Box>
class TypingRulesTest : public ::testing::Test {
protected:
    TypingRulesTest() {
        box.SetChangeHandler([this] { rules.Apply(box, settings, editBusy); });
    }

    // Each character as one key at the caret: '\n' is Enter, '\b' Backspace.
    void Type(std::string_view keys) {
        for (char key : keys) {
            if (key == '\b') {
                int caret = box.CaretPosition();
                box.SetSelection(caret - 1, caret);
                box.ReplaceSelection("");
            } else {
                box.ReplaceSelection(key == '\n' ? std::string_view("\r\n") : std::string_view(&key, 1));
            }
        }
    }

    // Text that the program puts in (a quote, a message on show), with the
    // rules held off; the caret is left behind it.
    void PutByProgram(std::string_view text) {
        editBusy = true;
        box.ReplaceSelection(text);
        editBusy = false;
    }

    void PlaceCaret(int line, int column) {
        int pos = box.LineStart(line) + column;
        box.SetSelection(pos, pos);
    }

    Lines TextLines() const {
        Lines lines;
        for (int i = 0; i < box.LineCount(); ++i) lines.push_back(box.LineText(i));
        return lines;
    }

    Caret CaretAt() const {
        int line = box.LineOfPosition(box.CaretPosition());
        return {line, box.CaretPosition() - box.LineStart(line)};
    }

    Box impl;
    EditBox& box = impl;
    TypingRules rules;
    Settings settings;
    bool editBusy = false;
};

TYPED_TEST_SUITE_P(TypingRulesTest);

TYPED_TEST_P(TypingRulesTest, ALineOnePastTheRightMarginBreaksAtItsLastBlank) {
    struct Case {
        int left, right;
        std::string typed;
        Lines lines;
        Caret caret;
    };
    const Case cases[] = {
        // The word being typed moves down whole, behind the indentation.
        {8, 70, "Typing goes on and on, word after word, until the line grows pa",
         {kIndent + "Typing goes on and on, word after word, until the line grows", kIndent + "pa"},
         {1, 10}},
        {8, 70, "Typing goes on and on, word after word, until the line grows past the right margin.",
         {kIndent + "Typing goes on and on, word after word, until the line grows", kIndent + "past the right margin."},
         {1, 30}},
        // A one-letter word moving down is indented once, not a second time
        // for being the first character of its new line.
        {8, 70, Repeat("aaaa ", 12) + "b c", {kIndent + Repeat("aaaa ", 12) + "b", kIndent + "c"}, {1, 9}},
        {2, 20, "one two three four five six seven", {"  one two three four", "  five six seven"}, {1, 16}},
        {0, 10, "one two three four five six seven", {"one two", "three four", "five six", "seven"}, {3, 5}},
        {10, 20, "aaaaaaaaaa bbb", {Blanks(10) + "aaaaaaaaaa", Blanks(10) + "bbb"}, {1, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        this->box.Clear();
        this->settings.leftMargin = static_cast<uint8_t>(c.left);
        this->settings.rightMargin = static_cast<uint8_t>(c.right);
        this->Type(c.typed);
        EXPECT_EQ(this->TextLines(), c.lines);
        EXPECT_EQ(this->CaretAt(), c.caret);
    }
}

TYPED_TEST_P(TypingRulesTest, ABlankTypedPastTheMarginIsDroppedForANewIndentedLine) {
    const std::string full = kIndent + Repeat("aaaa ", 12) + "bc";
    ASSERT_EQ(full.size(), 70u);
    this->Type(Repeat("aaaa ", 12) + "bc ");
    EXPECT_EQ(this->TextLines(), (Lines{full, kIndent}));
    EXPECT_EQ(this->CaretAt(), Caret(1, 8));

    this->Type("d");
    EXPECT_EQ(this->TextLines(), (Lines{full, kIndent + "d"}));
}

TYPED_TEST_P(TypingRulesTest, TheLastBlankBreaksEvenWhenTypingInFrontOfIt) {
    this->Type(Repeat("aaaa ", 12) + "bc\nbelow");
    this->PlaceCaret(0, 10);
    this->Type("X");
    EXPECT_EQ(this->TextLines(),
              (Lines{kIndent + "aaXaa " + Repeat("aaaa ", 10) + "aaaa", kIndent + "bc", kIndent + "below"}));
    EXPECT_EQ(this->CaretAt(), Caret(1, 10));
}

TYPED_TEST_P(TypingRulesTest, AWordWithOnlyTheIndentBeforeItStaysAndTypingGoesOnBelow) {
    struct Case {
        int left;
        std::string typed, line;
    };
    const Case cases[] = {
        {8, std::string(63, 'w'), kIndent + std::string(63, 'w')},
        // The user's own blanks, the last one on the margin itself.
        {8, Blanks(9) + std::string(62, 'w'), Blanks(9) + std::string(62, 'w')},
        {0, " " + std::string(70, 'w'), " " + std::string(70, 'w')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        this->box.Clear();
        this->settings.leftMargin = static_cast<uint8_t>(c.left);
        this->Type(c.typed);
        EXPECT_EQ(this->TextLines(), (Lines{c.line, ""}));
        EXPECT_EQ(this->CaretAt(), Caret(1, 0));

        this->Type("next");
        EXPECT_EQ(this->TextLines(), (Lines{c.line, Blanks(c.left) + "next"}));
    }
}

TYPED_TEST_P(TypingRulesTest, ALineWithoutBlanksRunsOnPastTheMargin) {
    this->settings.leftMargin = 0;
    this->Type(std::string(76, 'w'));
    EXPECT_EQ(this->TextLines(), Lines{std::string(76, 'w')});

    // The wrap that found no blank is over: the next line is indented (the
    // new margin counts from the next change on).
    this->settings.leftMargin = 8;
    this->Type("\nx");
    EXPECT_EQ(this->TextLines(), (Lines{std::string(76, 'w'), kIndent + "x"}));
}

// Enter, or a Backspace that joins an empty line to the long line below,
// leaves the caret at the start of a line that is one past the margin.
TYPED_TEST_P(TypingRulesTest, ALongLineBehindTheCaretIsNotPushedDownAgain) {
    const std::string longLine = kIndent + std::string(63, 'w');
    struct Case {
        const char* name;
        std::string before;  // put in by the program
        Caret caret;
        std::string keys;
        Lines lines;
    };
    const Case cases[] = {
        {"Enter", longLine, {0, 0}, "\n", {"", longLine}},
        {"Backspace", "\r\n" + longLine, {1, 0}, "\b", {longLine}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        this->box.Clear();
        this->PutByProgram(c.before);
        this->PlaceCaret(c.caret.first, c.caret.second);
        this->Type(c.keys);
        EXPECT_EQ(this->TextLines(), c.lines);
        EXPECT_EQ(this->CaretAt(), Caret(static_cast<int>(c.lines.size()) - 1, 0));
    }
}

TYPED_TEST_P(TypingRulesTest, TheFirstCharacterOfALineIsIndentedToTheLeftMargin) {
    struct Case {
        int left;
        std::string typed;
        Lines lines;
    };
    const Case cases[] = {
        {8, "Hello\nx", {kIndent + "Hello", kIndent + "x"}},
        {8, "Hello\nxy", {kIndent + "Hello", kIndent + "xy"}},
        // A blank first is the user's own indentation.
        {8, "Hello\n x", {kIndent + "Hello", " x"}},
        {8, "\n\nx", {"", "", kIndent + "x"}},
        {0, "Hello\nx", {"Hello", "x"}},
        {3, "x", {"   x"}},
        {67, "x", {Blanks(67) + "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        this->box.Clear();
        this->settings.leftMargin = static_cast<uint8_t>(c.left);
        this->Type(c.typed);
        EXPECT_EQ(this->TextLines(), c.lines);
        EXPECT_EQ(this->CaretAt(), Caret(static_cast<int>(c.lines.size()) - 1, static_cast<int>(c.lines.back().size())));
    }
}

TYPED_TEST_P(TypingRulesTest, BackspacingDownToOneCharacterIndentsTheLine) {
    struct Case {
        const char* name;
        std::string before;  // put in by the program
        Caret caret;
        int backspaces;
        Lines lines;
        Caret after;
    };
    const Case cases[] = {
        {"a quoted line", "ab", {0, 2}, 1, {kIndent + "a"}, {0, 9}},
        // Taking away the indentation of a one-letter line gives it back.
        {"the indentation", kIndent + "x", {0, 8}, 8, {kIndent + "x"}, {0, 9}},
        {"a blank is left", " ab", {0, 3}, 2, {" "}, {0, 1}},
        {"the second of two lines", "one\r\ntwo", {1, 3}, 2, {"one", kIndent + "t"}, {1, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        this->box.Clear();
        this->PutByProgram(c.before);
        this->PlaceCaret(c.caret.first, c.caret.second);
        this->Type(std::string(static_cast<size_t>(c.backspaces), '\b'));
        EXPECT_EQ(this->TextLines(), c.lines);
        EXPECT_EQ(this->CaretAt(), c.after);
    }
}

// The window runs the rules on other notices of the box too, whatever the
// selection is then.
TYPED_TEST_P(TypingRulesTest, NothingHappensWhileTextIsSelected) {
    struct Case {
        std::string text;
        int from, to;
        Lines ruled;  // once the selection is gone
    };
    const Case cases[] = {
        {"aaaa aaaa " + std::string(61, 'b'), 0, 3, {"aaaa aaaa", kIndent + std::string(61, 'b')}},
        {"x", 1, 0, {kIndent + "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        this->box.Clear();
        this->PutByProgram(c.text);
        this->box.SetSelection(c.from, c.to);
        this->rules.Apply(this->box, this->settings, false);
        EXPECT_EQ(this->TextLines(), Lines{c.text});

        this->box.SetSelection(c.to, c.to);
        this->rules.Apply(this->box, this->settings, false);
        EXPECT_EQ(this->TextLines(), c.ruled);
    }
}

TYPED_TEST_P(TypingRulesTest, OnlyALineOfExactlyOnePastTheMarginIsWrapped) {
    struct Case {
        std::string pasted;
        Lines lines;
    };
    // The paste lands behind "        Hello there" (19 characters).
    const Case cases[] = {
        {" " + std::string(55, 'p'), {kIndent + "Hello there " + std::string(55, 'p')}},
        {" " + std::string(51, 'p'), {kIndent + "Hello there", kIndent + std::string(51, 'p')}},
        {"\r\nline\r\n" + std::string(80, 'p'), {kIndent + "Hello there", "line", std::string(80, 'p')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted.size());
        this->box.Clear();
        this->Type("Hello there");
        this->box.ReplaceSelection(c.pasted);
        EXPECT_EQ(this->TextLines(), c.lines);
    }
}

TYPED_TEST_P(TypingRulesTest, TextTheProgramPutsInIsLeftAlone) {
    const std::string quote = "JS> " + std::string(67, 'q') + "\r\nx\r\n";
    this->PutByProgram(quote);
    EXPECT_EQ(this->box.Text(), quote);

    // Character by character too, as a tagline goes in.
    this->editBusy = true;
    this->Type("\n" + std::string(71, 't'));
    this->editBusy = false;
    EXPECT_EQ(this->TextLines(), (Lines{"JS> " + std::string(67, 'q'), "x", "", std::string(71, 't')}));
}

// A message on show is set whole, which leaves the box unmodified: the rules
// wait for the user's first change.
TYPED_TEST_P(TypingRulesTest, AnUnmodifiedTextIsLeftAlone) {
    this->PutByProgram("x");
    this->box.SetModified(false);
    this->rules.Apply(this->box, this->settings, false);
    EXPECT_EQ(this->TextLines(), Lines{"x"});

    this->box.SetModified(true);
    this->rules.Apply(this->box, this->settings, false);
    EXPECT_EQ(this->TextLines(), Lines{kIndent + "x"});
}

REGISTER_TYPED_TEST_SUITE_P(TypingRulesTest, ALineOnePastTheRightMarginBreaksAtItsLastBlank,
                            ABlankTypedPastTheMarginIsDroppedForANewIndentedLine,
                            TheLastBlankBreaksEvenWhenTypingInFrontOfIt,
                            AWordWithOnlyTheIndentBeforeItStaysAndTypingGoesOnBelow,
                            ALineWithoutBlanksRunsOnPastTheMargin, ALongLineBehindTheCaretIsNotPushedDownAgain,
                            TheFirstCharacterOfALineIsIndentedToTheLeftMargin,
                            BackspacingDownToOneCharacterIndentsTheLine, NothingHappensWhileTextIsSelected,
                            OnlyALineOfExactlyOnePastTheMarginIsWrapped, TextTheProgramPutsInIsLeftAlone,
                            AnUnmodifiedTextIsLeftAlone);

}  // namespace lp::test
