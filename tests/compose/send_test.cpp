#include "compose/send.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "compose/compose_dialogs.h"
#include "compose/taglines.h"
#include "formats/qwk_header.h"
#include "platform/files.h"
#include "platform/text_buffer.h"
#include "platform/ui.h"
#include "tables/sound_events.h"
#include "state/app_state.h"
#include "support/quiet_views.h"
#include "support/clock.h"
#include "support/fake_ports.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string Field(std::string text) {
    text.resize(25, ' ');
    return text;
}

// The tagline line with the default separator 254.
std::string DefaultTaglineLine(const std::string& tagline) { return " \xFE LP 1.15  \xFE " + tagline; }

class FakeSendDialog : public ComposeDialogs {
public:
    std::optional<SendChoice> RunSend(const SendStart& start) override {
        ++runs;
        seen = start;
        if (during) during(start);
        return answer;
    }
    std::optional<SendChoice> answer;
    std::optional<SendStart> seen;
    std::function<void(const SendStart&)> during;
    int runs = 0;
};

// What one message of the outbox file holds.
struct StoredMessage {
    QwkHeader header;
    std::string body;  // the body blocks, padding included
    std::string Text(const char* field, size_t width) const { return std::string(field, width); }
};

std::vector<StoredMessage> MessagesIn(const std::string& file) {
    std::vector<StoredMessage> messages;
    size_t at = kBlockSize;
    while (at + kBlockSize <= file.size()) {
        StoredMessage m{HeaderFromBytes(std::string_view(file).substr(at)), {}};
        size_t bodyBytes = static_cast<size_t>(BodyBytes(ParseNumBlocks(m.header)));
        m.body = file.substr(at + kBlockSize, bodyBytes);
        messages.push_back(m);
        at += kBlockSize + bodyBytes;
    }
    return messages;
}

// The lines of a stored body: up to the padding, each ended by byte 227.
std::vector<std::string> BodyLines(const std::string& body) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = body.find('\xE3', start)) != std::string::npos; start = end + 1)
        lines.push_back(body.substr(start, end - start));
    return lines;
}

class SendTest : public ::testing::Test {
protected:
    SendTest() {
        state.programDirectory = dir.path();
        PacketInfo& info = state.packetInfo();
        info.bbsName = "Lark's Nest BBS";
        info.packetId = "0,LARKNEST";
        info.userName = "JANE DOE";
        DeriveReplyNames(info);
        const std::pair<const char*, const char*> conferences[] = {
            {"0", "Main Board - 0"}, {"5", "Sysop - 5"}, {"10", "Main Board Extra - 10"}, {"300", "antiques - 300"}};
        for (auto [number, name] : conferences) {
            state.ConferenceNumbers.Insert(number, -1);
            state.ConferenceNames.Insert(name, -1);
        }
        info.lastConference = 3;
        state.NameList.Add("JOHN SMITH");
        state.SubjectList.Add("Picnic");

        HeaderFields& h = state.header();
        h.status = " ";
        h.to = Field("JANE DOE");
        h.from = Field("JOHN SMITH");
        h.subj = Field("Picnic");
        h.password = std::string(12, ' ');
        h.ref = "17      ";
        h.active = "\xE1";
        h.logical = std::string(2, '\0');
        state.currentConference = 5;
        state.conferenceName = "Sysop - 5";

        state.settings.tagDontChange = 1;
        state.settings.tagPickRandom = 0;
        state.settings.currentTagline = "Larks rise early.";
        state.settings.colorTextView = 0;

        edit.Append("Hello John.\r\n");
        dialog.answer = SendChoice{"JOHN SMITH", "Re: Picnic", "Sysop - 5", true};
    }

    SendOutcome Send() {
        return SendToOutbox(state, tags, edit, dialog, ui, sound, [] { return test::TimeAt(1994, 7, 3, 14, 5); });
    }

    std::string Outbox() const { return dir.Read("OUTBOX/LARKNEST.MSG"); }

    test::TempDir dir;
    AppState state;
    TaglineState tags;
    TextBuffer edit;
    FakeSendDialog dialog;
    test::ScriptedUi ui;
    test::RecordingSound sound;
};

TEST_F(SendTest, APublicReplyLandsInTheOutboxFile) {
    ASSERT_EQ(Send(), SendOutcome::kSent);

    std::string file = Outbox();
    ASSERT_GE(file.size(), 3u * kBlockSize);
    EXPECT_EQ(file.size() % kBlockSize, 0u);
    EXPECT_EQ(file.substr(0, kBlockSize), "LARKNEST" + std::string(120, ' '));
    std::vector<StoredMessage> messages = MessagesIn(file);
    ASSERT_EQ(messages.size(), 1u);
    const StoredMessage& m = messages[0];
    EXPECT_EQ(m.header.status, ' ');
    EXPECT_EQ(m.Text(m.header.num, 7), "5      ");
    EXPECT_EQ(m.Text(m.header.date, 8), "07-03-94");
    EXPECT_EQ(m.Text(m.header.time, 5), "14:05");
    EXPECT_EQ(m.Text(m.header.to, 25), Field("JOHN SMITH"));
    EXPECT_EQ(m.Text(m.header.from, 25), Field("JANE DOE"));
    EXPECT_EQ(m.Text(m.header.subj, 25), Field("Re: Picnic"));
    EXPECT_EQ(m.Text(m.header.ref, 8), "17      ");
    EXPECT_EQ(ConferenceOf(m.header), 5);

    const std::string tagline = DefaultTaglineLine("Larks rise early.");
    EXPECT_EQ(m.body, "Hello John.\xE3\xE3---\xE3" + tagline + "\xE3" + std::string(128 - 17 - tagline.size() - 1, ' '));
}

TEST_F(SendTest, AfterSendingTheSentTextWaitsInTheColourView) {
    edit.SetSelection(5, 5);
    ASSERT_EQ(Send(), SendOutcome::kSent);
    EXPECT_EQ(edit.Text(), "Hello John.\r\n\r\n---\r\n" + DefaultTaglineLine("Larks rise early."));
    EXPECT_FALSE(edit.IsVisible());
    EXPECT_EQ(edit.CaretPosition(), 0);
    EXPECT_EQ(state.settings.colorTextView, 1);
    EXPECT_FALSE(state.editBusy);
    EXPECT_THAT(sound.events, ElementsAre(sound::kSendButton));
    EXPECT_THAT(ui.boxes, IsEmpty());
    // The header panel shows the outgoing header.
    EXPECT_EQ(state.header().to, Field("JOHN SMITH"));
    EXPECT_EQ(state.header().date, "07-03-94");
}

struct TypeCase {
    const char* name;
    const char* shownStatus;
    bool isPublic;
    char written;
};

void PrintTo(const TypeCase& c, std::ostream* out) { *out << c.name; }

class SendTypeTest : public SendTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(SendTypeTest, TheTypeChosenSetsTheStatus) {
    const TypeCase& c = GetParam();
    state.header().status = c.shownStatus;
    dialog.answer->isPublic = c.isPublic;
    ASSERT_EQ(Send(), SendOutcome::kSent);
    std::vector<StoredMessage> messages = MessagesIn(Outbox());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].header.status, c.written);
    EXPECT_EQ(state.header().status, std::string(1, c.written));
}

INSTANTIATE_TEST_SUITE_P(
    Types, SendTypeTest,
    ::testing::Values(TypeCase{"PublicReplyToPublic", " ", true, ' '},
                      TypeCase{"PrivateReplyToPublic", " ", false, '+'},
                      TypeCase{"PublicReplyToPrivateRead", "*", true, ' '},
                      TypeCase{"PrivateReplyToPrivateUnread", "+", false, '+'}),
    ::testing::PrintToStringParamName());

TEST_F(SendTest, TheDialogOpensWithTheMessageOnShow) {
    dialog.answer.reset();
    ASSERT_EQ(Send(), SendOutcome::kCancelled);
    ASSERT_TRUE(dialog.seen);
    const SendStart& start = *dialog.seen;
    EXPECT_EQ(start.bbsName, "Lark's Nest BBS");
    EXPECT_EQ(start.to, "JANE DOE");
    EXPECT_EQ(start.subject, "Picnic");
    EXPECT_EQ(start.names, &state.NameList);
    EXPECT_EQ(start.subjects, &state.SubjectList);
    EXPECT_THAT(start.conferences, ElementsAre("antiques - 300", "Main Board - 0", "Main Board Extra - 10", "Sysop - 5"));
    EXPECT_EQ(start.conference, 3);
    EXPECT_FALSE(start.isPrivate);
    EXPECT_EQ(start.tagline, "Larks rise early.");
    EXPECT_TRUE(start.manageTaglines);
}

struct PrivateCase {
    const char* name;
    const char* status;
    bool isPrivate;
};

void PrintTo(const PrivateCase& c, std::ostream* out) { *out << c.name; }

class SendPrivateTest : public SendTest, public ::testing::WithParamInterface<PrivateCase> {};

TEST_P(SendPrivateTest, APrivateMessageOnShowOpensTheDialogOnPrivate) {
    state.header().status = GetParam().status;
    EXPECT_EQ(MakeSendStart(state).isPrivate, GetParam().isPrivate);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, SendPrivateTest,
    ::testing::Values(PrivateCase{"Blank", " ", false}, PrivateCase{"Plus", "+", true}, PrivateCase{"Star", "*", true},
                      PrivateCase{"Dash", "-", false}, PrivateCase{"Backtick", "`", false}),
    ::testing::PrintToStringParamName());

struct SelectedConferenceCase {
    const char* name;
    int conference;
    int selected;
};

void PrintTo(const SelectedConferenceCase& c, std::ostream* out) { *out << c.name; }

class SendConferenceOnShowTest : public SendTest, public ::testing::WithParamInterface<SelectedConferenceCase> {};

TEST_P(SendConferenceOnShowTest, TheConferenceOnShowIsSelectedByItsExactNumber) {
    state.currentConference = static_cast<uint16_t>(GetParam().conference);
    EXPECT_EQ(MakeSendStart(state).conference, GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(
    Conferences, SendConferenceOnShowTest,
    ::testing::Values(SelectedConferenceCase{"Conference0", 0, 1}, SelectedConferenceCase{"Conference10", 10, 2},
                      SelectedConferenceCase{"Conference300", 300, 0}, SelectedConferenceCase{"Conference5", 5, 3},
                      SelectedConferenceCase{"Conference7IsNotListed", 7, -1}),
    ::testing::PrintToStringParamName());

TEST_F(SendTest, WhileAUtf8MessageIsOnShowTheDialogOpensWithItsTextsInCp437) {
    // "Jürgen Groß-Schönfeld von Hohenzollern" and "Grüße": the copies hold
    // their UTF-8 bytes, the panel the whole texts.
    const std::string to = "J\xC3\xBCrgen Gro\xC3\x9F-Sch\xC3\xB6nfeld von Hohenzollern";
    const std::string subject = "Gr\xC3\xBC\xC3\x9F" "e";
    HeaderFields& h = state.header();
    h.to = to.substr(0, 25);
    h.subj = Field(subject);
    state.charset = Charset::kUtf8;
    state.shownHeader.to = {to, true};
    state.shownHeader.subject = {subject, true};
    state.shownToCopy = h.to;
    state.shownSubjCopy = h.subj;

    SendStart start = MakeSendStart(state);

    EXPECT_EQ(start.to, "J\x81rgen Gro\xE1-Sch\x94nfeld von");
    EXPECT_EQ(start.subject, "Gr\x81\xE1" "e");
}

TEST_F(SendTest, TheConfListHoldsTheNonEmptyEntriesUpToTheLastConference) {
    state.ConferenceNames.Insert("", 1);
    state.ConferenceNumbers.Insert("2", 1);
    state.packetInfo().lastConference = 2;
    EXPECT_THAT(MakeSendStart(state).conferences, ElementsAre("Main Board - 0", "Sysop - 5"));
}

TEST_F(SendTest, EverySendProposesAFreshTaglineThatStaysPickedOnCancel) {
    dir.Write("lp.tag", "one\r\ntwo\r\nthree\r\n");
    state.settings.tagDontChange = 0;
    state.settings.tagPickSequence = 1;
    std::string afterNext;
    dialog.during = [&](const SendStart& start) { afterNext = start.nextTagline(); };
    dialog.answer.reset();

    EXPECT_EQ(Send(), SendOutcome::kCancelled);
    EXPECT_EQ(dialog.seen->tagline, "one");
    EXPECT_EQ(afterNext, "two");
    EXPECT_EQ(state.settings.currentTagline, "two");
    EXPECT_EQ(edit.Text(), "Hello John.\r\n");
    EXPECT_TRUE(edit.IsVisible());
    EXPECT_EQ(state.header().to, Field("JANE DOE"));
    EXPECT_THAT(test::NamesIn(dir.path()), ElementsAre("lp.tag"));
}

TEST_F(SendTest, TheTaglineChosenWithNextIsTheOneSent) {
    dir.Write("lp.tag", "one\r\ntwo\r\n");
    state.settings.tagDontChange = 0;
    state.settings.tagPickSequence = 1;
    dialog.during = [](const SendStart& start) { start.nextTagline(); };
    ASSERT_EQ(Send(), SendOutcome::kSent);
    EXPECT_EQ(edit.LineText(edit.LineCount() - 1), DefaultTaglineLine("two"));
}

TEST_F(SendTest, SendingToYourselfIsAskedAndNoKeepsTheText) {
    dialog.answer->to = "JANE DOE";
    ui.Answer(kAnswerNo);
    EXPECT_EQ(Send(), SendOutcome::kNotToYourself);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "\r\nSend a message to yourself??");
    EXPECT_EQ(ui.boxes[0].caption, "Larkpost");
    EXPECT_EQ(ui.boxes[0].style, kBoxYesNo | kBoxStop);
    EXPECT_EQ(Outbox(), "");
    EXPECT_EQ(edit.Text(), "Hello John.\r\n");
    EXPECT_TRUE(edit.IsVisible());
    EXPECT_EQ(state.header().to, Field("JANE DOE"));
    EXPECT_EQ(state.header().subj, Field("Re: Picnic"));
}

TEST_F(SendTest, SendingToYourselfGoesOutOnYes) {
    dialog.answer->to = "JANE DOE";
    ui.Answer(kAnswerYes);
    ASSERT_EQ(Send(), SendOutcome::kSent);
    std::vector<StoredMessage> messages = MessagesIn(Outbox());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text(messages[0].header.to, 25), Field("JANE DOE"));
}

struct YourselfCase {
    const char* name;
    const char* userName;
    const char* to;
    bool asks;
};

void PrintTo(const YourselfCase& c, std::ostream* out) { *out << c.name; }

class SendYourselfTest : public SendTest, public ::testing::WithParamInterface<YourselfCase> {};

TEST_P(SendYourselfTest, OnlyTheSameNameExactlyCountsAsYourself) {
    const YourselfCase& c = GetParam();
    state.packetInfo().userName = c.userName;
    dialog.answer->to = c.to;
    if (c.asks) ui.Answer(kAnswerNo);
    EXPECT_EQ(Send(), c.asks ? SendOutcome::kNotToYourself : SendOutcome::kSent);
    EXPECT_EQ(ui.boxes.size(), c.asks ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SendYourselfTest,
    ::testing::Values(YourselfCase{"SameName", "JANE DOE", "JANE DOE", true},
                      YourselfCase{"LowerCase", "JANE DOE", "jane doe", false},
                      YourselfCase{"FirstNameOnly", "JANE DOE", "JANE", false},
                      YourselfCase{"LongerName", "JANE DOE", "JANE DOE JR", false},
                      // A name longer than the field stays whole and holds the addressee.
                      YourselfCase{"NameLongerThanTheField", "JANE DOE OF THE LARKS NEST BBS",
                                   "JANE DOE OF THE LARKS NES", true}),
    ::testing::PrintToStringParamName());

struct ConferenceEntryCase {
    const char* name;
    const char* entry;
    std::optional<int> number;
};

void PrintTo(const ConferenceEntryCase& c, std::ostream* out) { *out << c.name; }

class SendConferenceEntryTest : public SendTest, public ::testing::WithParamInterface<ConferenceEntryCase> {};

TEST_P(SendConferenceEntryTest, ConferenceNumberOfFindsTheExactEntryOnly) {
    state.ConferenceNumbers.Insert("junk", -1);
    state.ConferenceNames.Insert("Broken - x", -1);
    EXPECT_EQ(ConferenceNumberOf(state, GetParam().entry), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, SendConferenceEntryTest,
    ::testing::Values(ConferenceEntryCase{"Sysop5", "Sysop - 5", 5},
                      ConferenceEntryCase{"TrailingBlanks", "Sysop - 5   ", 5},
                      ConferenceEntryCase{"MainBoard0", "Main Board - 0", 0},
                      ConferenceEntryCase{"MainBoardExtra10", "Main Board Extra - 10", 10},
                      ConferenceEntryCase{"Antiques300", "antiques - 300", 300},
                      ConferenceEntryCase{"NameWithoutNumber", "Main Board", std::nullopt},
                      ConferenceEntryCase{"ShortNameWithoutNumber", "Sysop", std::nullopt},
                      ConferenceEntryCase{"OtherCase", "sysop - 5", std::nullopt},
                      ConferenceEntryCase{"Empty", "", std::nullopt},
                      ConferenceEntryCase{"BrokenNumberReadsAsZero", "Broken - x", 0}),
    ::testing::PrintToStringParamName());

TEST_F(SendTest, TheChosenConferenceGoesIntoTheHeader) {
    dialog.answer->conference = "antiques - 300";
    ASSERT_EQ(Send(), SendOutcome::kSent);
    std::vector<StoredMessage> messages = MessagesIn(Outbox());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text(messages[0].header.num, 7), "300    ");
    EXPECT_EQ(ConferenceOf(messages[0].header), 300);
    EXPECT_EQ(state.currentConference, 300);
    EXPECT_EQ(state.conferenceName, "antiques - 300");
}

TEST_F(SendTest, WithNoConferenceChosenTheReplyStaysInTheConferenceOnShow) {
    state.ConferenceNames.Clear();
    state.ConferenceNumbers.Clear();
    dialog.answer->conference.reset();
    ASSERT_EQ(Send(), SendOutcome::kSent);
    EXPECT_TRUE(dialog.seen->conferences.empty());
    std::vector<StoredMessage> messages = MessagesIn(Outbox());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(ConferenceOf(messages[0].header), 5);
    EXPECT_EQ(state.conferenceName, "Sysop - 5");
}

struct TaglineLineCase {
    const char* name;
    uint8_t tearline, separator;
    std::string tagline, ending;
};

void PrintTo(const TaglineLineCase& c, std::ostream* out) { *out << c.name; }

class TaglineLineOf : public ::testing::TestWithParam<TaglineLineCase> {};

TEST_P(TaglineLineOf, TheTearlineAndTaglineLineFollowTheSettings) {
    const TaglineLineCase& c = GetParam();
    Settings settings;
    settings.tearlineChar = c.tearline;
    settings.taglineSeparator = c.separator;
    settings.currentTagline = c.tagline;
    TextBuffer box;
    box.Append("Text");
    AppendTagline(box, settings);
    EXPECT_EQ(box.Text(), "Text" + c.ending);
    EXPECT_EQ(TaglineLine(settings).size(), 14 + c.tagline.size());
}

INSTANTIATE_TEST_SUITE_P(
    Separators, TaglineLineOf,
    ::testing::Values(TaglineLineCase{"DashesAndSquare", 45, 254, "Bye.", "\r\n---\r\n \xFE LP 1.15  \xFE Bye."},
                      TaglineLineCase{"EqualSignsAndStar", 61, 42, "Bye.", "\r\n===\r\n * LP 1.15  * Bye."},
                      TaglineLineCase{"EmptyTagline", 45, 254, "", "\r\n---\r\n \xFE LP 1.15  \xFE "}),
    ::testing::PrintToStringParamName());

// Fourteen words of six letters between blanks: the eleventh blank stands at
// 76, the twelfth past the limit at 83.
std::string FourteenWords() {
    std::string words;
    for (int i = 0; i < 14; ++i) {
        words += std::string(i ? " " : "") + "word" + std::string(2, static_cast<char>('a' + i));
    }
    return words;
}

struct CutCase {
    const char* name;
    std::vector<std::string> lines;
    int taglineLine;
    std::vector<std::string> expected;
};

void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

class CutLongLinesOf : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutLongLinesOf, WrapsBodyLinesAndCutsTheTaglineLine) {
    const CutCase& c = GetParam();
    TextBuffer box;
    std::string text;
    for (size_t i = 0; i < c.lines.size(); ++i) text += (i ? "\r\n" : "") + c.lines[i];
    box.Append(text);
    CutLongLines(box, c.taglineLine);
    std::vector<std::string> got;
    for (int line = 0; line < box.LineCount(); ++line) got.push_back(box.LineText(line));
    EXPECT_EQ(got, c.expected);
}

const std::string kX77(77, 'x'), kX100(100, 'x');

INSTANTIATE_TEST_SUITE_P(
    Lines, CutLongLinesOf,
    ::testing::Values(
        CutCase{"Exactly77Stays", {kX77}, -1, {kX77}},
        CutCase{"Of78WithoutABlank", {kX77 + "y"}, -1, {kX77, "y"}},
        CutCase{"Of100WithoutABlank", {kX100}, -1, {kX77, std::string(23, 'x')}},
        CutCase{"AtTheLastBlankWithinTheLimit", {FourteenWords()}, -1,
                {FourteenWords().substr(0, 76), FourteenWords().substr(77)}},
        CutCase{"ABlankRightAfter77Characters", {kX77 + " tail"}, -1, {kX77, "tail"}},
        CutCase{"ABlankJustPastTheFirst78DoesNotCount", {std::string(78, 'x') + " tail"}, -1, {kX77, "x tail"}},
        CutCase{"BlanksOfTheIndentationAreNoPlaceToBreak", {"        " + kX100}, -1,
                {"        " + std::string(69, 'x'), std::string(31, 'x')}},
        CutCase{"ALongRestIsWrappedAgain", {std::string(200, 'z')}, -1,
                {std::string(77, 'z'), std::string(77, 'z'), std::string(46, 'z')}},
        CutCase{"OtherLinesStay", {"short", kX100, "", "after"}, -1,
                {"short", kX77, std::string(23, 'x'), "", "after"}},
        CutCase{"TheTaglineLineIsCutTo77AndABlank", {"body", " \xFE LP 1.15  \xFE " + std::string(70, 't')}, 1,
                {"body", " \xFE LP 1.15  \xFE " + std::string(63, 't') + " "}},
        CutCase{"TheTaglineLineKeepsItsPlaceBehindWrappedLines", {kX100, "tag " + kX100}, 1,
                {kX77, std::string(23, 'x'), "tag " + std::string(73, 'x') + " "}},
        CutCase{"AShortTaglineLineStays", {kX100, "tagline"}, 1, {kX77, std::string(23, 'x'), "tagline"}}),
    ::testing::PrintToStringParamName());

TEST_F(SendTest, SendingWrapsLongLinesAndCutsALongTagline) {
    edit.Clear();
    std::string words;
    for (int i = 0; i < 20; ++i) words += "lark" + std::to_string(i % 10) + " ";
    edit.Append(words + "\r\n");
    state.settings.currentTagline = std::string(70, 't');
    ASSERT_EQ(Send(), SendOutcome::kSent);

    std::vector<StoredMessage> messages = MessagesIn(Outbox());
    ASSERT_EQ(messages.size(), 1u);
    std::vector<std::string> lines = BodyLines(messages[0].body);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0] + " " + lines[1], words);
    EXPECT_LE(lines[0].size(), 77u);
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "---");
    EXPECT_EQ(lines[4], (" \xFE LP 1.15  \xFE " + std::string(70, 't')).substr(0, 77) + " ");
}

TEST_F(SendTest, SendingTwiceWritesTwoMessagesTheSecondWithTwoTaglines) {
    ASSERT_EQ(Send(), SendOutcome::kSent);
    ASSERT_EQ(Send(), SendOutcome::kSent);
    std::vector<StoredMessage> messages = MessagesIn(Outbox());
    ASSERT_EQ(messages.size(), 2u);
    const std::string tagline = DefaultTaglineLine("Larks rise early.");
    EXPECT_THAT(BodyLines(messages[0].body), ElementsAre("Hello John.", "", "---", tagline));
    EXPECT_THAT(BodyLines(messages[1].body), ElementsAre("Hello John.", "", "---", tagline, "---", tagline));
}

TEST_F(SendTest, AReplyNamesTheMessageAnsweredByIdWhenTheSystemSpeaksIds) {
    const std::string tagline = DefaultTaglineLine("Larks rise early.");
    struct Case {
        const char* name;
        const char* doorId;  // WORK's, nullptr: none
        bool packetIds;      // the messages loaded carry ids
        const char* answering;
        std::vector<std::string> lines;
    } cases[] = {
        {"DOOR.ID announces MSGID", "DOOR = LARKDOOR\r\nCONTROLTYPE = ADD\r\nCONTROLTYPE = MSGID\r\n", false,
         "<1017.general@LARKNEST>",
         {"@REPLY: <1017.general@LARKNEST>", "", "Hello John.", "", "---", tagline}},
        {"the packet's messages carry ids", nullptr, true, "<1017.general@LARKNEST>",
         {"@REPLY: <1017.general@LARKNEST>", "", "Hello John.", "", "---", tagline}},
        {"a system without ids", "DOOR = LARKDOOR\r\nCONTROLTYPE = ADD\r\n", false, "<1017.general@LARKNEST>",
         {"Hello John.", "", "---", tagline}},
        {"a message answered without an id", "CONTROLTYPE = MSGID\r\n", true, "", {"Hello John.", "", "---", tagline}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir program;
        program.MakeDir("WORK");
        if (c.doorId) program.Write("WORK/DOOR.ID", c.doorId);
        state.programDirectory = program.path();
        state.paths().workDir = "WORK";
        state.threads.Clear();
        if (c.packetIds) {
            state.threads.Add({IdHash("<1017.general@LARKNEST>"), 0, 1017, 0, 5});
            state.threads.Build();
        }
        state.answeringId = c.answering;
        edit.Clear();
        edit.Append("Hello John.\r\n");
        ASSERT_EQ(Send(), SendOutcome::kSent);
        std::vector<StoredMessage> messages = MessagesIn(program.Read("OUTBOX/LARKNEST.MSG"));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(BodyLines(messages[0].body), c.lines);
        // The box keeps what the user wrote.
        EXPECT_EQ(edit.LineText(0), "Hello John.");
    }
}

TEST_F(SendTest, TheBlockLimitCountsTheReplyLine) {
    dir.MakeDir("WORK");
    dir.Write("WORK/DOOR.ID", "CONTROLTYPE = MSGID\r\n");
    state.paths().workDir = "WORK";
    // Lines of 77 and 29 characters, the tearline and the tagline line:
    // exactly 32,766 body blocks of 128 bytes.
    std::string text;
    for (int i = 0; i < 53769; ++i) text += std::string(77, 'a') + "\r\n";
    text += std::string(29, 'b');
    ASSERT_EQ(53769 * 78 + 30 + 4 + 32, 32766 * 128);
    for (const char* answering : {"", "<1017.general@LARKNEST>"}) {
        SCOPED_TRACE(answering);
        RemoveFile(dir.File("OUTBOX/LARKNEST.MSG"));
        state.answeringId = answering;
        edit.Clear();
        edit.Append(text);
        ui.boxes.clear();
        EXPECT_EQ(Send(), *answering ? SendOutcome::kRefused : SendOutcome::kSent);
        EXPECT_EQ(ui.boxes.size(), *answering ? 1u : 0u);
    }
}

TEST_F(SendTest, WithoutAPacketEverReadSendingIsRefused) {
    dir.Write("lp.tag", "one\r\ntwo\r\n");
    state.settings.tagDontChange = 0;
    state.settings.tagPickSequence = 1;
    state.packetInfo().packetId.clear();
    DeriveReplyNames(state.packetInfo());

    EXPECT_EQ(Send(), SendOutcome::kRefused);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_THAT(ui.boxes[0].text, ::testing::HasSubstr("No mail packet has been read yet."));
    EXPECT_EQ(ui.boxes[0].style, kBoxExclamation);
    EXPECT_EQ(dialog.runs, 0);
    EXPECT_EQ(state.settings.currentTagline, "Larks rise early.");
    EXPECT_EQ(edit.Text(), "Hello John.\r\n");
    EXPECT_THAT(test::NamesIn(dir.path()), ElementsAre("lp.tag"));
}

TEST_F(SendTest, ABodyBeyondTheBlockLimitIsRefusedAndStaysInTheBox) {
    // 60,000 lines of 70 characters: over 33,000 blocks of 128 bytes.
    std::string line(70, 'a');
    line += "\r\n";
    std::string text;
    text.reserve(line.size() * 60000);
    for (int i = 0; i < 60000; ++i) text += line;
    edit.Clear();
    edit.Append(text);
    const std::string before = edit.Text();

    EXPECT_EQ(Send(), SendOutcome::kRefused);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_THAT(ui.boxes[0].text, ::testing::HasSubstr("too long to send"));
    EXPECT_EQ(edit.Text(), before);
    EXPECT_TRUE(edit.IsVisible());
    EXPECT_EQ(state.header().to, Field("JANE DOE"));
    EXPECT_EQ(Outbox(), "");
}

TEST_F(SendTest, AFailedWriteLeavesTheTextAsItWas) {
    // A file where OUTBOX should be: the outbox cannot be made.
    dir.Write("OUTBOX", "not a directory");
    edit.SetModified(true);
    EXPECT_EQ(Send(), SendOutcome::kFailed);
    EXPECT_FALSE(ui.boxes.empty());
    EXPECT_EQ(edit.Text(), "Hello John.\r\n");
    EXPECT_TRUE(edit.IsModified());
    EXPECT_TRUE(edit.IsVisible());
    EXPECT_FALSE(state.editBusy);
    EXPECT_EQ(state.settings.colorTextView, 0);
}

TEST_F(SendTest, TheSystemsOwnInsertsAreShieldedFromTheTypingRules) {
    std::vector<bool> busyOnChange;
    edit.SetChangeHandler([&] { busyOnChange.push_back(state.editBusy); });
    ASSERT_EQ(Send(), SendOutcome::kSent);
    ASSERT_FALSE(busyOnChange.empty());
    EXPECT_THAT(busyOnChange, ::testing::Each(true));
}

}  // namespace
}  // namespace lp
