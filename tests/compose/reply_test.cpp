#include "compose/reply.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_buffer.h"
#include "platform/ui.h"
#include "state/app_state.h"
#include "support/quiet_views.h"
#include "support/scripted_ui.h"

namespace lp {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A name as the header holds it: padded with blanks to 25 characters.
std::string Field(std::string name) {
    name.resize(25, ' ');
    return name;
}

const std::string kRun(10, '\xC4');
// ┌──────────┬──────────┬──────────┐ and └──────────┴──────────┴──────────┘
const std::string kTop = "    \xDA" + kRun + "\xC2" + kRun + "\xC2" + kRun + "\xBF";
const std::string kBottom = "    \xC0" + kRun + "\xC1" + kRun + "\xC1" + kRun + "\xD9";

class RecordingComposeView : public test::QuietComposeView {
public:
    void PaintHeader() override { calls.push_back("header"); }
    void RaiseMessageEdit() override { calls.push_back("raise"); }
    std::vector<std::string> calls;
};

class ReplyTest : public ::testing::Test {
protected:
    ReplyTest() {
        state.packetInfo().userName = "JANE DOE";
        HeaderFields& h = state.header();
        h.from = Field("JOHN SMITH");
        h.to = Field("JANE DOE");
        h.subj = Field("Picnic");
        h.num = "4711   ";
        h.ref = "17      ";
        h.status = " ";
    }

    // The box as a message on show fills it: every line followed by a break.
    void Show(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        edit.Append(text);
        edit.SetSelection(0, 0);
        edit.SetModified(false);
    }

    void InEditBox() { state.settings.colorTextView = 0; }
    void WithoutQuoteBox() { state.settings.quoteBox = 0; }

    void Reply(const std::vector<int>& marked = {}) { ReplyToMessage(state, edit, marked, ui, view); }

    AppState state;
    TextBuffer edit;
    test::ScriptedUi ui;
    RecordingComposeView view;
};

TEST_F(ReplyTest, QuotesTheSelectionWithoutPrefixingItsEmptyLines) {
    InEditBox();
    WithoutQuoteBox();
    Show({"Hello Jane,", "", "We meet at noon.", "", "Bring the cake.", "John"});
    edit.SetSelection(edit.LineStart(2), edit.LineStart(4) + edit.LineLength(4));
    edit.SetVisible(false);

    Reply();

    EXPECT_EQ(edit.Text(), "JS> We meet at noon.\r\n\r\nJS> Bring the cake.\r\n\r\n");
    EXPECT_EQ(edit.CaretPosition(), edit.TextLength());
    EXPECT_TRUE(edit.IsVisible());
    EXPECT_TRUE(edit.HasFocus());
    EXPECT_THAT(ui.boxes, IsEmpty());
}

TEST_F(ReplyTest, AQuoteBoxFramesTheQuoteAndTheCaretWaitsTwoLinesBelowIt) {
    InEditBox();
    Show({"one", "two"});

    Reply();

    EXPECT_EQ(kTop.size(), 38u);
    EXPECT_EQ(kBottom.size(), 38u);
    EXPECT_EQ(edit.Text(), kTop + "\r\nJS> one\r\nJS> two\r\n\r\n" + kBottom + "\r\n\r\n");
    EXPECT_EQ(edit.LineText(0), kTop);
    EXPECT_EQ(edit.LineText(4), kBottom);
    EXPECT_EQ(edit.LineOfPosition(edit.CaretPosition()), 6);
    EXPECT_EQ(edit.LineCount(), 7);
}

TEST_F(ReplyTest, WithNothingSelectedAMessageOfFifteenLinesIsQuotedWholeWithoutAQuestion) {
    InEditBox();
    WithoutQuoteBox();
    // Fourteen lines and the empty one behind the last break.
    std::vector<std::string> lines(14, "line");
    Show(lines);
    ASSERT_EQ(edit.LineCount(), 15);

    Reply();

    EXPECT_THAT(ui.boxes, IsEmpty());
    EXPECT_EQ(edit.LineCount(), 17);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(edit.LineText(i), "JS> line") << i;
}

TEST_F(ReplyTest, WithNothingSelectedALongerMessageIsQuotedWholeOnYes) {
    InEditBox();
    WithoutQuoteBox();
    Show(std::vector<std::string>(15, "line"));
    ui.Answer(kAnswerYes);

    Reply();

    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "\r\n\r\nQuote entire message?");
    EXPECT_EQ(ui.boxes[0].caption, "Larkpost");
    EXPECT_EQ(ui.boxes[0].style, kBoxYesNoQuestion);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(edit.LineText(i), "JS> line") << i;
    EXPECT_EQ(state.header().from, "JANE DOE");
}

TEST_F(ReplyTest, AnsweringNoQuotesNothingAndPointsToTheMouse) {
    InEditBox();
    Show(std::vector<std::string>(15, "line"));
    const std::string before = edit.Text();
    const HeaderFields header = state.header();
    edit.SetVisible(false);
    ui.Answer(kAnswerNo);

    Reply();

    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, "\r\nUse the mouse to select  text to quote.");
    EXPECT_EQ(ui.boxes[1].caption, "Larkpost");
    EXPECT_EQ(ui.boxes[1].style, kBoxInformation);
    EXPECT_EQ(edit.Text(), before);
    EXPECT_EQ(state.header().to, header.to);
    EXPECT_EQ(state.header().from, header.from);
    EXPECT_THAT(view.calls, ElementsAre("raise"));
    EXPECT_TRUE(edit.IsVisible());
    EXPECT_TRUE(edit.HasFocus());
    EXPECT_FALSE(state.editBusy);
}

TEST_F(ReplyTest, AQuoteLongerThanTheOldBufferIsQuotedToItsEnd) {
    InEditBox();
    std::vector<std::string> lines(400, std::string(70, 'x'));
    lines.back() = "the very last line";
    Show(lines);
    ASSERT_GT(edit.TextLength(), 19200);
    ui.Answer(kAnswerYes);

    Reply();

    EXPECT_EQ(edit.LineText(1), "JS> " + std::string(70, 'x'));
    EXPECT_EQ(edit.LineText(400), "JS> the very last line");
    EXPECT_EQ(edit.LineText(402), kBottom);
}

TEST_F(ReplyTest, AWholeTextWithoutAFinalBreakKeepsItsLastLine) {
    InEditBox();
    WithoutQuoteBox();
    edit.Append("typed here\r\nand not ended");
    edit.SetSelection(3, 3);

    Reply();

    EXPECT_EQ(edit.Text(), "JS> typed here\r\nJS> and not ended\r\n\r\n");
}

struct InitialsCase {
    const char* name;
    std::string from;
    int separator;
    std::string prefix;
};

void PrintTo(const InitialsCase& c, std::ostream* out) { *out << c.name; }

class ReplyInitials : public ReplyTest, public ::testing::WithParamInterface<InitialsCase> {};

TEST_P(ReplyInitials, EachQuotedLineStartsWithTheAuthorsInitialsAndTheSeparator) {
    const InitialsCase& c = GetParam();
    AppState s;
    s.settings.colorTextView = 0;
    s.settings.quoteBox = 0;
    s.settings.quoteSeparator = static_cast<uint8_t>(c.separator);
    s.header().from = c.from;
    TextBuffer box;
    box.Append("Hi there\r\n\r\nBye\r\n");
    box.SetSelection(0, 0);

    ReplyToMessage(s, box, {}, ui, view);

    EXPECT_EQ(box.Text(), c.prefix + "Hi there\r\n\r\n" + c.prefix + "Bye\r\n\r\n\r\n") << c.from;
}

INSTANTIATE_TEST_SUITE_P(
    Authors, ReplyInitials,
    ::testing::Values(InitialsCase{"TwoNames", Field("JOHN SMITH"), 62, "JS> "},
                      InitialsCase{"OneName", Field("SYSOP"), 62, "S > "},
                      // A name that reached us unpadded.
                      InitialsCase{"OneNameUnpadded", "SYSOP", 62, "S > "},
                      InitialsCase{"ThreeNamesGiveTwo", Field("ANNE MARIE JONES"), 62, "AM> "},
                      InitialsCase{"AFieldWithoutABlank", "ABCDEFGHIJKLMNOPQRSTUVWXY", 62, "A> "},
                      InitialsCase{"BarSeparator", Field("JOHN SMITH"), 124, "JS| "},
                      InitialsCase{"Cp437Separator", Field("JOHN SMITH"), 0xAF, "JS\xAF "}),
    ::testing::PrintToStringParamName());

TEST_F(ReplyTest, QuotesTheMarkedLinesTopToBottomAndDropsTheEmptyOnes) {
    WithoutQuoteBox();
    Show({"zero", "", "two", "three", "four"});

    Reply({3, 0, 1, 3, 99});

    EXPECT_EQ(edit.Text(), "JS> zero\r\nJS> three\r\n\r\n");
    EXPECT_EQ(state.settings.colorTextView, 1);
    EXPECT_THAT(view.calls, ElementsAre("header", "raise"));
    EXPECT_TRUE(edit.IsVisible());
    EXPECT_TRUE(edit.HasFocus());
}

TEST_F(ReplyTest, LinesFarDownALongMessageCanBeQuotedByMark) {
    WithoutQuoteBox();
    std::vector<std::string> lines(300, "filler");
    lines[250] = "worth quoting";
    Show(lines);

    Reply({250});

    EXPECT_EQ(edit.Text(), "JS> worth quoting\r\n\r\n");
}

TEST_F(ReplyTest, NoMarkedLineGivesAnEmptyQuoteBoxAndStillSwapsTheNames) {
    Show({"one", "two"});
    edit.SetVisible(false);

    Reply();

    EXPECT_EQ(edit.Text(), kTop + "\r\n\r\n" + kBottom + "\r\n\r\n");
    EXPECT_EQ(state.header().to, Field("JOHN SMITH"));
    EXPECT_EQ(state.header().from, "JANE DOE");
    EXPECT_EQ(state.settings.colorTextView, 1);
    EXPECT_TRUE(edit.IsVisible());
}

TEST_F(ReplyTest, TheReplyGoesToTheAuthorFromTheUserAndKeepsTheRestOfTheHeader) {
    InEditBox();
    Show({"Hello"});

    Reply();

    const HeaderFields& h = state.header();
    EXPECT_EQ(h.to, Field("JOHN SMITH"));
    EXPECT_EQ(h.from, "JANE DOE");
    EXPECT_EQ(h.subj, Field("Picnic"));
    EXPECT_EQ(h.status, " ");
    EXPECT_THAT(view.calls, ElementsAre("header", "raise"));
}

TEST_F(ReplyTest, TheReferenceFieldNamesTheNumberOfTheMessageAnswered) {
    struct Case {
        const char* num;  // of the message on show
        const char* ref;  // the reply's
    } cases[] = {{"4711   ", "4711    "},
                 {"  12345", "12345   "},
                 {"", "        "},
                 {"12a    ", "        "},
                 {"-3     ", "        "}};
    InEditBox();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.num);
        state.header().num = c.num;
        state.header().ref = "17      ";
        state.extras.messageId = "<4711.sysop@LARK>";
        edit.Clear();
        Show({"Hello"});
        Reply();
        EXPECT_EQ(state.header().ref, c.ref);
        EXPECT_EQ(state.answeringId, "<4711.sysop@LARK>");
    }
    // A message without an id: the reply answers none by id.
    state.extras.messageId.clear();
    Reply();
    EXPECT_EQ(state.answeringId, "");
}

TEST_F(ReplyTest, AReplyDeclinedLeavesReferenceAndIdAsTheyWere) {
    InEditBox();
    Show(std::vector<std::string>(15, "line"));
    state.extras.messageId = "<4711.sysop@LARK>";
    ui.Answer(kAnswerNo);
    Reply();
    EXPECT_EQ(state.header().ref, "17      ");
    EXPECT_EQ(state.answeringId, "");
}

// "Jürgen Groß-Schönfeld" and "Grüße aus Köln" as a UTF-8 message holds
// them, and their CP437 bytes.
const std::string kJuergenUtf8 = "J\xC3\xBCrgen Gro\xC3\x9F-Sch\xC3\xB6nfeld";
const std::string kJuergenCp437 = "J\x81rgen Gro\xE1-Sch\x94nfeld";
const std::string kGreetingUtf8 = "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln";
const std::string kGreetingCp437 = "Gr\x81\xE1" "e aus K\x94ln";

TEST_F(ReplyTest, AReplyToAUtf8MessageStaysUtf8AndIsAddressedInCp437Copies) {
    const std::string longUtf8 = kJuergenUtf8 + " von Hohenzollern";
    // A 25-byte copy that ends in the first byte of a character.
    const std::string cutCopy = std::string("K\xC3\xB6nig ") + std::string(17, 'x') + "\xC3";
    ASSERT_EQ(cutCopy.size(), 25u);
    struct Case {
        const char* name;
        std::string copy;      // the header's from, UTF-8 bytes
        ShownField shown;      // what the panel shows for it
        bool shownFromCopy;    // the shown text was resolved from that copy
        std::string to;        // the reply's, CP437
        std::string shownTo;   // what the panel shows over it, UTF-8
        std::string initials;  // of the quote
    } cases[] = {
        {"a short name", Field(kJuergenUtf8), {kJuergenUtf8, true}, true, Field(kJuergenCp437), kJuergenUtf8, "JG"},
        {"a long name from HEADERS.DAT",
         Field(longUtf8.substr(0, 25)),
         {longUtf8, true},
         true,
         (kJuergenCp437 + " von").substr(0, 25),
         longUtf8,
         "JG"},
        {"only the copy, a character cut in two",
         cutCopy,
         {},
         false,
         Field("K\x94nig " + std::string(17, 'x')),
         "K\xC3\xB6nig " + std::string(17, 'x'),
         "Kx"},
    };
    InEditBox();
    WithoutQuoteBox();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderFields& h = state.header();
        h.from = c.copy;
        h.to = Field("JANE DOE");
        h.subj = Field(kGreetingUtf8);
        state.charset = Charset::kUtf8;
        state.shownHeader.from = c.shown;
        state.shownHeader.subject = {kGreetingUtf8, true};
        state.shownFromCopy = c.shownFromCopy ? c.copy : "";
        state.shownSubjCopy = h.subj;
        edit.Clear();
        Show({"Hallo"});

        Reply();

        EXPECT_EQ(h.to, c.to);
        EXPECT_EQ(h.subj, Field(kGreetingCp437));
        EXPECT_EQ(h.from, "JANE DOE");
        EXPECT_EQ(edit.TextUtf8(), c.initials + "> Hallo\r\n\r\n\r\n");
        EXPECT_EQ(state.charset, Charset::kUtf8);
        // The panel shows the full UTF-8 texts over the reply's copies.
        EXPECT_EQ(state.shownHeader.to.text, c.shownTo);
        EXPECT_TRUE(state.shownHeader.to.utf8);
        EXPECT_EQ(state.shownToCopy, h.to);
        EXPECT_EQ(state.shownHeader.subject.text, kGreetingUtf8);
        EXPECT_EQ(state.shownSubjCopy, h.subj);
    }
}

// "Иван Петров" and "Привет": the quote of a UTF-8 reply is built in UTF-8,
// its initials from the author's characters, its box of the glyphs.
TEST_F(ReplyTest, AUtf8QuoteTakesTheAuthorsFirstCharactersAndTheGlyphsOfItsBox) {
    const std::string ivan = "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2";
    const std::string hello = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
    const std::string run = "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80"
                            "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80";  // ──────────
    const std::string top = "    \xE2\x94\x8C" + run + "\xE2\x94\xAC" + run + "\xE2\x94\xAC" + run + "\xE2\x94\x90";
    const std::string bottom = "    \xE2\x94\x94" + run + "\xE2\x94\xB4" + run + "\xE2\x94\xB4" + run + "\xE2\x94\x98";
    for (uint8_t colorTextView : {0, 1}) {
        SCOPED_TRACE(colorTextView);
        state.settings.colorTextView = colorTextView;
        state.settings.quoteBox = 1;
        state.header().from = Field(ivan);
        state.shownHeader.from = {ivan, true};
        state.shownFromCopy = state.header().from;
        state.charset = Charset::kUtf8;
        edit.Clear();
        edit.AppendUtf8(hello + "\r\n\r\n" + hello + "!\r\n");

        Reply({0, 1, 2});

        EXPECT_EQ(edit.TextUtf8(), top + "\r\n\xD0\x98\xD0\x9F> " + hello + "\r\n" +
                                       (colorTextView == 0 ? "\r\n" : "") + "\xD0\x98\xD0\x9F> " + hello + "!\r\n" +
                                       (colorTextView == 0 ? "\r\n" : "") + bottom + "\r\n\r\n");
        EXPECT_EQ(state.header().to, Field("???? ??????"));
        EXPECT_EQ(state.charset, Charset::kUtf8);
    }
    // A new message is CP437 again.
    ui.Answer(kAnswerYes);
    ClearEditBox(state, edit, ui, view);
    EXPECT_EQ(state.charset, Charset::kCp437);
}

TEST_F(ReplyTest, EveryChangeOfTheBoxDuringAReplyHappensWhileTheEditIsBusy) {
    for (uint8_t colorTextView : {0, 1}) {
        state.settings.colorTextView = colorTextView;
        edit.Clear();
        Show({"Hello", "World"});
        std::vector<bool> busyAtChange;
        edit.SetChangeHandler([&] { busyAtChange.push_back(state.editBusy); });

        Reply({0, 1});

        EXPECT_THAT(busyAtChange, Each(true)) << int(colorTextView);
        EXPECT_GE(busyAtChange.size(), 2u) << int(colorTextView);
        EXPECT_FALSE(state.editBusy);
        edit.SetChangeHandler(nullptr);
    }
}

TEST_F(ReplyTest, ClearEditBoxStartsAMessageToAllOnYes) {
    Show({"Hello", "World"});
    edit.SetVisible(false);
    ui.Answer(kAnswerYes);

    ClearEditBox(state, edit, ui, view);

    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "\r\n\r\nClear edit box?");
    EXPECT_EQ(ui.boxes[0].caption, "Larkpost");
    EXPECT_EQ(ui.boxes[0].style, kBoxYesNoQuestion | kBoxSecondDefault);
    EXPECT_EQ(edit.Text(), "");
    EXPECT_FALSE(edit.IsModified());
    EXPECT_EQ(state.header().to, "ALL                      ");
    EXPECT_EQ(state.header().from, "JANE DOE");
    EXPECT_EQ(state.header().subj, Field("Picnic"));
    EXPECT_EQ(state.settings.colorTextView, 0);
    EXPECT_TRUE(edit.IsVisible());
    EXPECT_TRUE(edit.HasFocus());
    EXPECT_THAT(view.calls, ElementsAre("raise", "header"));
}

TEST_F(ReplyTest, ANewMessageAnswersNothing) {
    InEditBox();
    state.extras.messageId = "<4711.sysop@LARK>";
    Show({"Hello"});
    Reply();
    ASSERT_EQ(state.header().ref, "4711    ");
    ui.Answer(kAnswerYes);

    ClearEditBox(state, edit, ui, view);

    EXPECT_EQ(state.header().ref, "        ");
    EXPECT_EQ(state.answeringId, "");
}

TEST_F(ReplyTest, ClearEditBoxChangesNothingOnNo) {
    Show({"Hello", "World"});
    edit.SetVisible(false);
    ui.Answer(kAnswerNo);

    ClearEditBox(state, edit, ui, view);

    EXPECT_EQ(edit.Text(), "Hello\r\nWorld\r\n");
    EXPECT_EQ(state.header().to, Field("JANE DOE"));
    EXPECT_EQ(state.header().from, Field("JOHN SMITH"));
    EXPECT_EQ(state.settings.colorTextView, 1);
    EXPECT_FALSE(edit.IsVisible());
    EXPECT_FALSE(edit.HasFocus());
    EXPECT_THAT(view.calls, IsEmpty());
}

}  // namespace
}  // namespace lp
