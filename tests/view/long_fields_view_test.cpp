// The message on show from a packet of today's systems: the header panel's
// long fields, the body without the kludge lines it consumed, UTF-8 bodies
// split and drawn by character, the search on the long texts and the reply
// starting from them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "compose/reply.h"
#include "databases/search.h"
#include "formats/cp437.h"
#include "formats/text.h"
#include "intake/loader.h"
#include "platform/text_buffer.h"
#include "support/fake_ports.h"
#include "support/program_directory.h"
#include "support/quiet_views.h"
#include "support/qwke_packet.h"
#include "support/scripted_ui.h"
#include "view/body_split.h"
#include "view/header_panel.h"
#include "view/navigation.h"
#include "view/renderers.h"

namespace lp {
namespace {

using ::testing::ElementsAre;

class NoProgress : public LoadProgress {
public:
    void Open() override {}
    void Show(int32_t, int64_t, int64_t) override {}
};

class LongFieldsViewTest : public test::ProgramDirectoryTest {
protected:
    LongFieldsViewTest() {
        test::WriteQwkePacket(dir.File("WORK"), test::LongFieldsSample());
        state.packetInfo().userName = "JOHN SMITH";
        NoProgress progress;
        LoadMessages(state, ui, sound, progress);
        state.viewMode = ViewMode::kOther;
    }

    void Show(int position) {
        state.settings.currentPosition = position;
        ShowMessage(r);
    }

    std::vector<std::string> PanelValues(int width = 648) const {
        std::vector<std::string> texts;
        for (const PanelText& t : HeaderPanelFor(state, width).texts)
            if (t.y > 4 && t.x == 75) texts.push_back(t.text);
        return texts;
    }

    int NumLabelX(int width = kWide) const {
        for (const PanelText& t : HeaderPanelFor(state, width).texts)
            if (t.text == "Num") return t.x;
        return -1;
    }

    // A window wide enough for every long text of the fixture.
    static constexpr int kWide = 1200;

    TextBuffer edit;
    test::ScriptedUi ui;
    test::RecordingSound sound;
    test::QuietReadingView view;
    Reading r{state, edit, ui, sound, view};
};

TEST_F(LongFieldsViewTest, ThePanelShowsTheLongFieldsAndTheBodyLeavesOutTheirKludges) {
    struct Case {
        int position;
        std::vector<std::string> panel;  // To, From, Subj
        Charset charset;
        std::string text;  // what the box holds
        int numAt;         // where the right-hand column starts
    } cases[] = {
        {1,
         {"Everybody on the Lark network", "Maximilian Featherstonehaugh",
          "Re: Moving the weekly meeting to Thursday evening"},
         Charset::kCp437,
         "The long fields are in HEADERS.DAT and at the top of this body.\r\n",
         300 + (49 - 25) * 8},
        {2,
         {"Zoë", "José Núñez", "Crème brûlée für alle – 甘い"},
         Charset::kUtf8,
         "Grüße aus Köln — ½ € übrig.\r\nZweite Zeile: 日本語.\r\n",
         300 + (26 - 25) * 8},
        {3,
         {"JOHN SMITH" + std::string(15, ' '), "Bartholomew Quackenbush-Smythe",
          "A subject that goes on well past twenty-five"},
         Charset::kCp437,
         "Only kludge lines carry the long fields here.\r\n",
         300 + (44 - 25) * 8},
        // The 1990 layout: the header's copies as stored, the body whole.
        {4,
         {"ALL" + std::string(22, ' '), "SAM SYSOP" + std::string(16, ' '), "Plain" + std::string(20, ' ')},
         Charset::kCp437,
         "From: a forwarded letter keeps this line.\r\nCaf\x82 in CP437.\r\n",
         300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        Show(c.position);
        EXPECT_EQ(PanelValues(kWide), c.panel);
        EXPECT_EQ(state.charset, c.charset);
        EXPECT_EQ(edit.Text(), c.text);
        EXPECT_EQ(NumLabelX(), c.numAt);
    }
    // In the default window the right-hand column stays whole inside the
    // panel, and a text that cannot have the room it needs ends in "...".
    Show(1);
    const HeaderPanel panel = HeaderPanelFor(state, 648);
    for (const PanelText& t : panel.texts)
        if (t.x > 75) {
            EXPECT_LE(t.x + 8 * static_cast<int>(t.text.size()), panel.rect.right) << t.text;
        }
    EXPECT_EQ(PanelValues()[2], "Re: Moving the weekly meeting to Th...");
    EXPECT_EQ(PanelValues()[0], "Everybody on the Lark network");
    EXPECT_GT(NumLabelX(648), 300);
    // A UTF-8 text is drawn as UTF-8.
    Show(2);
    for (const PanelText& t : HeaderPanelFor(state, 648).texts)
        if (t.x == 75 && t.y > 4) {
            EXPECT_TRUE(t.utf8) << t.text;
        }
}

TEST_F(LongFieldsViewTest, NoMessageLeavesNoLongFieldBehind) {
    Show(2);
    ShowNoMessage(r);
    EXPECT_EQ(state.charset, Charset::kCp437);
    EXPECT_TRUE(state.shownHeader.subject.text.empty());
    EXPECT_EQ(state.kludgeBytes, 0u);
}

// In UTF-8, 0xE3 and two continuation bytes are a character (U+3000 to
// U+3FFF), not a line end; in CP437 every 0xE3 ends a line, as always.
TEST(BodySplitUtf8, TakesE3WithContinuationBytesForACharacter) {
    const std::string body = "\xE3\x81\x82"
                             "b\xE3"
                             "c\xE3"
                             "   ";  // "あb", "c", padding
    EXPECT_EQ(SplitBody(body, true).text, "\xE3\x81\x82"
                                          "b\r\nc\r\n");
    EXPECT_EQ(SplitBody(body, false).text, "\r\n\x81\x82"
                                           "b\r\nc\r\n");
    EXPECT_EQ(SplitBody(body).text, SplitBody(body, false).text);
    // A line keeps its first 250 characters, not bytes.
    std::string line;
    for (int i = 0; i < 300; ++i) line += "\xC3\xA9";  // é
    SplitBodyResult split = SplitBody(line + "\xE3", true);
    EXPECT_EQ(split.text.size(), 250u * 2 + 2);
    EXPECT_TRUE(split.skipSoundOnce);
    EXPECT_EQ(SplitBody(std::string("a\0b\xE3", 4), true).text, "a\xE2\x96\x88"
                                                                "b\r\n");
}

// Cells count characters in UTF-8: columns, the cut at the right edge and
// the codes' places agree with what the box holds.
TEST(RenderersUtf8, CountCellsByCharacter) {
    const std::vector<std::string> lines = {"Grüße aus Köln", "@X1Fé@X2Eü|x"};
    RenderRequest request;
    request.lines = lines;
    request.rows = 2;
    request.columns = 4;
    request.utf8 = true;
    std::vector<ColoredRun> text = RenderColorText(request);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0].text, "Grüß");
    request.topLine = 1;
    request.columns = 80;
    std::vector<ColoredRun> atx = RenderAtX(request);
    ASSERT_EQ(atx.size(), 2u);
    EXPECT_EQ(atx[0].column, 0);
    EXPECT_EQ(atx[0].text, "é");
    EXPECT_EQ(atx[1].column, 1);
    EXPECT_EQ(atx[1].text, "ü|x");
    // The same bytes in CP437 take a cell each.
    request.utf8 = false;
    EXPECT_EQ(RenderAtX(request)[1].column, 2);
}

TEST_F(LongFieldsViewTest, TheSearchMatchesTheLongTexts) {
    state.settings.searchFlags = {.useFrom = false, .useTo = false, .useSubject = true};
    state.settings.searchSubjectText = "Thursday evening";  // only in the long subject
    EXPECT_THAT(FindMatches(state), ElementsAre(0));
    EXPECT_TRUE(FindMatches(state.MessageSelector, state.settings).empty());
    state.settings.searchSubjectText = "Cr\x8Ame br\x96l\x82"
                                       "e f\x81r alle";  // UTF-8, as CP437
    EXPECT_THAT(FindMatches(state), ElementsAre(1));
    state.settings.searchFlags = {.useFrom = true, .useTo = false, .useSubject = false};
    state.settings.searchFromText = "Quackenbush-Smythe";
    EXPECT_THAT(FindMatches(state), ElementsAre(2));
    state.settings.searchFromText = "SAM SYSOP";  // a message without long fields, as always
    EXPECT_THAT(FindMatches(state), ElementsAre(3));
}

// The reply quotes with the long sender's initials, stays UTF-8 (a reply to
// a UTF-8 message is written in UTF-8), and the panel shows the long sender
// as its To.
TEST_F(LongFieldsViewTest, AReplyStartsFromTheLongTexts) {
    test::QuietComposeView compose;
    state.settings.colorTextView = 0;  // quotes the whole box
    state.settings.quoteBox = 0;
    Show(2);
    ReplyToMessage(state, edit, {}, ui, compose);
    EXPECT_EQ(state.charset, Charset::kUtf8);
    EXPECT_TRUE(edit.Text().starts_with("JN> Gr")) << Cp437ToUtf8(edit.Text());
    std::vector<std::string> panel = PanelValues();
    ASSERT_EQ(panel.size(), 3u);
    EXPECT_EQ(panel[0], "José Núñez");
    EXPECT_EQ(TrimTrailingBlanks(panel[1]), "JOHN SMITH");
}

}  // namespace
}  // namespace lp
