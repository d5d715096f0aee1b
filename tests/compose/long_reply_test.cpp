// Replies with a To or Subject longer than the header's 25 characters, or
// that answer a message by id: the dialog's bound, the top lines in the
// outbox, and what the reply packet makes of them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "compose/compose_dialogs.h"
#include "compose/reply.h"
#include "compose/reply_packet.h"
#include "compose/send.h"
#include "compose/taglines.h"
#include "formats/cp437.h"
#include "formats/headers_dat.h"
#include "formats/qwk_header.h"
#include "formats/top_lines.h"
#include "intake/loader.h"
#include "platform/files.h"
#include "platform/load_progress.h"
#include "platform/text_buffer.h"
#include "state/app_state.h"
#include "support/clock.h"
#include "support/fake_ports.h"
#include "support/quiet_views.h"
#include "support/qwk_writer.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "view/navigation.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kLongTo = "Johnathan Quincy Smithers-Montgomery";                     // 36
const std::string kLongSubject = "Re: the modem that would not answer after midnight";  // 51

class AnsweringDialog : public ComposeDialogs {
public:
    std::optional<SendChoice> RunSend(const SendStart& start) override {
        seen = start;
        if (okAsOpened) return SendChoice{start.to, start.subject, std::nullopt, true};
        return answer;
    }
    std::optional<SendChoice> answer;
    bool okAsOpened = false;  // the user takes what the dialog opens with
    std::optional<SendStart> seen;
};

struct Stored {
    QwkHeader header;
    std::string body;
    int64_t offset;
};

std::vector<Stored> MessagesIn(const std::string& file) {
    std::vector<Stored> messages;
    size_t at = kBlockSize;
    while (at + kBlockSize <= file.size()) {
        QwkHeader header = HeaderFromBytes(std::string_view(file).substr(at));
        size_t bodyBytes = static_cast<size_t>(BodyBytes(ParseNumBlocks(header)));
        messages.push_back({header, file.substr(at + kBlockSize, bodyBytes), static_cast<int64_t>(at)});
        at += kBlockSize + bodyBytes;
    }
    return messages;
}

std::vector<std::string> BodyLines(const std::string& body) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = body.find('\xE3', start)) != std::string::npos; start = end + 1)
        lines.push_back(body.substr(start, end - start));
    return lines;
}

class LongReplyTest : public ::testing::Test {
protected:
    LongReplyTest() {
        state.programDirectory = dir.path();
        PacketInfo& info = state.packetInfo();
        info.bbsName = "Lark's Nest BBS";
        info.packetId = "0,LARKNEST";
        info.userName = "JANE DOE";
        DeriveReplyNames(info);
        state.ConferenceNumbers.Insert("5", -1);
        state.ConferenceNames.Insert("Sysop - 5", -1);
        info.lastConference = 0;
        HeaderFields& h = state.header();
        h.status = " ";
        h.to = test::Field("JANE DOE", 25);
        h.from = test::Field("JOHN SMITH", 25);
        h.subj = test::Field("Picnic", 25);
        h.password = std::string(12, ' ');
        h.ref = "17      ";
        h.active = "\xE1";
        h.logical = std::string(2, '\0');
        state.currentConference = 5;
        state.settings.tagDontChange = 1;
        state.settings.tagPickRandom = 0;
        state.settings.currentTagline = "Larks rise early.";
        state.paths().workDir = "WORK";
        dir.MakeDir("WORK");
        edit.Append("Hello John.");
        dialog.answer = SendChoice{kLongTo, kLongSubject, "Sysop - 5", true};
    }

    // The packet in WORK announces what its system reads.
    void Announce(const char* file) { dir.Write(std::string("WORK/") + file, "x\r\n"); }

    SendOutcome Send() {
        return SendToOutbox(state, tags, edit, dialog, ui, sound, [] { return test::TimeAt(1994, 7, 3, 14, 5); });
    }
    std::string Outbox() const { return dir.Read("OUTBOX/LARKNEST.MSG"); }

    test::TempDir dir;
    AppState state;
    TaglineState tags;
    TextBuffer edit;
    AnsweringDialog dialog;
    test::ScriptedUi ui;
    test::RecordingSound sound;
};

TEST_F(LongReplyTest, TheDialogTakesLongFieldsOnlyForAPacketThatAnnouncesThem) {
    struct Case {
        const char* announced;  // nullptr: nothing
        int limit;
    } cases[] = {{nullptr, 25}, {"DOOR.ID", 25}, {"TOREADER.EXT", kLongFieldWidth}, {"HEADERS.DAT", kLongFieldWidth}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.announced ? c.announced : "nothing");
        test::TempDir work;
        state.paths().workDir = work.path();
        if (c.announced) work.Write(c.announced, "DOOR = LARKDOOR\r\n");
        dialog.answer.reset();
        ASSERT_EQ(Send(), SendOutcome::kCancelled);
        ASSERT_TRUE(dialog.seen);
        EXPECT_EQ(dialog.seen->fieldLimit, c.limit);
    }
}

TEST_F(LongReplyTest, LongFieldsGoOutAsKludgeLinesAboveTheTextAndTheHeaderKeepsItsCut) {
    Announce("TOREADER.EXT");
    ASSERT_EQ(Send(), SendOutcome::kSent);

    std::vector<Stored> messages = MessagesIn(Outbox());
    ASSERT_EQ(messages.size(), 1u);
    const QwkHeader& h = messages[0].header;
    EXPECT_EQ(std::string(h.to, 25), kLongTo.substr(0, 25));
    EXPECT_EQ(std::string(h.subj, 25), kLongSubject.substr(0, 25));
    EXPECT_EQ(std::string(h.from, 25), test::Field("JANE DOE", 25));
    EXPECT_THAT(BodyLines(messages[0].body),
                ElementsAre("To: " + kLongTo, "Subject: " + kLongSubject, "", "Hello John.", "---",
                            " \xFE LP 1.15  \xFE Larks rise early."));
    // Our own reading rules take them back, and leave the text as typed.
    TopLines read = ReadTopLines(messages[0].body, h, Charset::kCp437);
    EXPECT_EQ(read.fields.to, kLongTo);
    EXPECT_EQ(read.fields.subject, kLongSubject);
    EXPECT_EQ(messages[0].body.substr(read.bodyBytes, 12), "Hello John.\xE3");
    // The box holds what the user wrote, without them.
    EXPECT_EQ(edit.LineText(0), "Hello John.");
}

TEST_F(LongReplyTest, WithoutALongFieldOrAnAnnouncementTheOutboxIsTodays) {
    // Today's bytes: the dialog's texts cut to 25, nothing announced.
    dialog.answer = SendChoice{kLongTo.substr(0, 25), kLongSubject.substr(0, 25), "Sysop - 5", true};
    ASSERT_EQ(Send(), SendOutcome::kSent);
    const std::string today = Outbox();
    ASSERT_FALSE(today.empty());

    struct Case {
        const char* name;
        const char* announced;
        SendChoice choice;
    } cases[] = {
        {"long texts, nothing announced", nullptr, {kLongTo, kLongSubject, "Sysop - 5", true}},
        {"short texts, QWKE announced",
         "TOREADER.EXT",
         {kLongTo.substr(0, 25), kLongSubject.substr(0, 25), "Sysop - 5", true}},
        {"25 and trailing blanks",
         "HEADERS.DAT",
         {kLongTo.substr(0, 25) + "   ", kLongSubject.substr(0, 25) + " ", "Sysop - 5", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir other;
        other.MakeDir("WORK");
        if (c.announced) other.Write(std::string("WORK/") + c.announced, "x");
        state.programDirectory = other.path();
        edit.Clear();
        edit.Append("Hello John.");
        dialog.answer = c.choice;
        state.header().from = test::Field("JOHN SMITH", 25);
        ASSERT_EQ(Send(), SendOutcome::kSent);
        EXPECT_EQ(other.Read("OUTBOX/LARKNEST.MSG"), today);
    }
}

TEST_F(LongReplyTest, TheDialogStartsWithTheLongTextsOfTheMessageAnswered) {
    const std::string longFrom = "ALLEN BARTHOLOMEW-FITZGERALD OF THE HILLS";
    test::TestMessage shown;
    shown.to = "JANE DOE";
    shown.from = longFrom.substr(0, 25);
    shown.subj = kLongSubject.substr(0, 25);
    dir.Write("WORK/MESSAGES.DAT", test::MessageFile({shown}));
    SelectSource(state, MessageSource::kInbox, "MESSAGES.DAT");
    state.viewMode = ViewMode::kOther;
    state.MessageOffsets.Insert("128", -1);
    state.settings.currentPosition = 1;
    state.messageOnShow = true;
    state.header().subj = test::Field(shown.subj, 25);
    dialog.answer.reset();

    struct Case {
        const char* name;
        std::string headersDat;   // WORK's, empty: none
        std::string replyTo;      // the header's to when Send opens
        std::string to, subject;  // what the dialog opens with
    } cases[] = {
        {"a reply, HEADERS.DAT", "[80]\r\nSender = " + longFrom + "\r\nSubject = " + kLongSubject + "\r\n", shown.from,
         longFrom, kLongSubject},
        {"a new message to ALL", "[80]\r\nSender = " + longFrom + "\r\nSubject = " + kLongSubject + "\r\n", "ALL",
         "ALL", kLongSubject},
        {"a section that fits another message", "[80]\r\nSender = SOMEBODY ELSE ENTIRELY AND MORE\r\n", shown.from,
         shown.from, "Re: the modem that would"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("WORK/HEADERS.DAT", c.headersDat);
        state.headersDat = HeadersDat::Read(dir.File("WORK"));  // as the load of the packet holds it
        state.header().to = test::Field(c.replyTo, 25);
        ASSERT_EQ(Send(), SendOutcome::kCancelled);
        EXPECT_EQ(dialog.seen->to, c.to);
        EXPECT_EQ(dialog.seen->subject, c.subject);
    }

    // Without the packet's announcement, the dialog keeps to 25 and so do its texts.
    RemoveFile(dir.File("WORK/HEADERS.DAT"));
    state.header().to = test::Field(shown.from, 25);
    ASSERT_EQ(Send(), SendOutcome::kCancelled);
    EXPECT_EQ(dialog.seen->to, shown.from);
}

TEST_F(LongReplyTest, KludgeLinesCarryOnlyTheLongTextsThatReadBackAsOneLine) {
    const std::string to30(30, 'T');
    EXPECT_THAT(LongFieldKludges("JOHN", "Picnic"), IsEmpty());
    EXPECT_THAT(LongFieldKludges(to30, "Picnic"), ElementsAre("To: " + to30, ""));
    EXPECT_THAT(LongFieldKludges("JOHN", kLongSubject + "   "), ElementsAre("Subject: " + kLongSubject, ""));
    // 0xE3 ends a body line: such a text stays with its header's 25.
    EXPECT_THAT(LongFieldKludges(to30, "Pi \xE3 is the answer to all of this one"), ElementsAre("To: " + to30, ""));
    EXPECT_THAT(LongFieldKludges(std::string(25, 'x') + "  ", ""), IsEmpty());
}

// The outbox as the sends leave it: a long reply, a short one whose body
// merely starts like a kludge, another long one.
class ReplyPacketTest : public LongReplyTest {
protected:
    void SetUp() override {
        Announce("TOREADER.EXT");
        ASSERT_EQ(Send(), SendOutcome::kSent);
        edit.Clear();
        edit.Append("To: John\r\nas you asked.");
        dialog.answer = SendChoice{"JOHN", "Picnic", "Sysop - 5", true};
        ASSERT_EQ(Send(), SendOutcome::kSent);
        edit.Clear();
        edit.Append(std::string(400, 'z'));
        dialog.answer = SendChoice{"ALL", "A subject of more than twenty-five characters", "Sysop - 5", true};
        ASSERT_EQ(Send(), SendOutcome::kSent);
        outbox = Outbox();
        stored = MessagesIn(outbox);
        ASSERT_EQ(stored.size(), 3u);
    }
    std::string outbox;
    std::vector<Stored> stored;
};

TEST_F(ReplyPacketTest, HeadersDatHasASectionForEveryReplyByItsHeaderOffset) {
    ReplyLongFields fields = LongFieldsForReplyPacket(outbox, true);
    EXPECT_EQ(fields.messages, 2);
    EXPECT_FALSE(fields.messageFile);
    // The system refuses a message without a section: the short one has its
    // own, with the header's copies.
    EXPECT_EQ(fields.headersDat, "[80]\r\nTo = " + kLongTo + "\r\nSubject = " + kLongSubject + "\r\n\r\n" +
                                     HeaderSectionName(stored[1].offset) + "\r\nTo = JOHN\r\nSubject = Picnic\r\n\r\n" +
                                     HeaderSectionName(stored[2].offset) +
                                     "\r\nTo = ALL\r\nSubject = A subject of more than twenty-five characters\r\n\r\n");
    HeadersDat read = HeadersDat::Parse(fields.headersDat);
    EXPECT_EQ(read.sections(), 3);
    std::optional<LongFields> first = read.FieldsFor(stored[0].offset, stored[0].header);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->to, kLongTo);
    EXPECT_EQ(first->subject, kLongSubject);
    EXPECT_FALSE(read.LongFieldsAt(stored[1].offset));
    std::optional<LongFields> third = read.FieldsFor(stored[2].offset, stored[2].header);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->to, "");
    EXPECT_EQ(third->subject, "A subject of more than twenty-five characters");
    EXPECT_EQ(fields.headersDat.substr(0, HeaderSectionName(stored[0].offset).size() + 2),
              HeaderSectionName(stored[0].offset) + "\r\n");
}

TEST_F(ReplyPacketTest, WithoutQwkeTheKludgeLinesLeaveTheCopyAndTheOffsetsAreItsOwn) {
    ReplyLongFields fields = LongFieldsForReplyPacket(outbox, false);
    ASSERT_TRUE(fields.messageFile);
    const std::string& copy = *fields.messageFile;
    EXPECT_EQ(copy.substr(0, kBlockSize), outbox.substr(0, kBlockSize));
    EXPECT_EQ(copy.size() % kBlockSize, 0u);
    std::vector<Stored> packed = MessagesIn(copy);
    ASSERT_EQ(packed.size(), 3u);
    EXPECT_THAT(BodyLines(packed[0].body), ElementsAre("Hello John.", "---", " \xFE LP 1.15  \xFE Larks rise early."));
    // The short reply's own first line stays; its bytes are as sent.
    EXPECT_EQ(BodyLines(packed[1].body).front(), "To: John");
    EXPECT_EQ(copy.substr(static_cast<size_t>(packed[1].offset), kBlockSize + packed[1].body.size()),
              outbox.substr(static_cast<size_t>(stored[1].offset), kBlockSize + stored[1].body.size()));
    EXPECT_EQ(BodyLines(packed[2].body).front(), std::string(77, 'z'));
    EXPECT_EQ(std::string(packed[2].header.subj, 25), std::string(stored[2].header.subj, 25));

    HeadersDat read = HeadersDat::Parse(fields.headersDat);
    EXPECT_EQ(read.sections(), 3);
    std::optional<HeaderSection> second = FindHeaderSection(fields.headersDat, packed[1].offset);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Get("To"), "JOHN");
    std::optional<LongFields> first = read.FieldsFor(packed[0].offset, packed[0].header);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->subject, kLongSubject);
    std::optional<LongFields> third = read.FieldsFor(packed[2].offset, packed[2].header);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->subject, "A subject of more than twenty-five characters");
}

TEST_F(ReplyPacketTest, AnOutboxWithoutLongRepliesGivesNothingToAdd) {
    std::string shortOnly = outbox.substr(0, kBlockSize) +
                            outbox.substr(static_cast<size_t>(stored[1].offset), kBlockSize + stored[1].body.size());
    for (bool keep : {true, false}) {
        ReplyLongFields fields = LongFieldsForReplyPacket(shortOnly, keep);
        EXPECT_EQ(fields.messages, 0);
        EXPECT_EQ(fields.headersDat, "");
        EXPECT_FALSE(fields.messageFile);
    }
    // Damage is carried over, not read into: a block of junk and a cut tail.
    std::string damaged =
        outbox.substr(0, kBlockSize) + std::string(kBlockSize, 'j') + outbox.substr(kBlockSize) + "tail";
    ReplyLongFields fields = LongFieldsForReplyPacket(damaged, false);
    EXPECT_EQ(fields.messages, 2);
    ASSERT_TRUE(fields.messageFile);
    EXPECT_EQ(fields.messageFile->substr(kBlockSize, kBlockSize), std::string(kBlockSize, 'j'));
    EXPECT_EQ(fields.messageFile->substr(fields.messageFile->size() - 4), "tail");
}

// Replies that answer by id, for a system that takes HEADERS.DAT and speaks
// QWKnet ids: the first answers a message, the second is new and long
// enough that the third's header lies at 0xa00, the third answers another
// message with a long subject.
class RepliesByIdTest : public LongReplyTest {
protected:
    void SetUp() override {
        Announce("HEADERS.DAT");
        dir.Write("WORK/DOOR.ID", "DOOR = LARKDOOR\r\nCONTROLTYPE = MSGID\r\n");
        state.workHasControl = true;
        SendOne("<1017.general@LARKNEST>", "Hello John.", {"JOHN SMITH", "Re: Picnic", "Sysop - 5", true});
        std::string longText;
        for (int i = 0; i < 25; ++i) longText += std::string(77, 'n') + "\r\n";
        SendOne("", longText + "A new topic.", {"ALL", "Lunch", "Sysop - 5", true});
        SendOne("<1020.general@LARKNEST>", "Hello John.", {"JOHN SMITH", kLongSubject, "Sysop - 5", true});
        stored = MessagesIn(Outbox());
        ASSERT_EQ(stored.size(), 3u);
        ASSERT_EQ(stored[2].offset, 0xa00);
    }
    void SendOne(const std::string& answering, const std::string& text, SendChoice choice) {
        state.answeringId = answering;
        edit.Clear();
        edit.Append(text);
        dialog.answer = std::move(choice);
        ASSERT_EQ(Send(), SendOutcome::kSent);
    }
    // The bytes of a message as the file holds them.
    static std::string Whole(const std::string& file, const Stored& m) {
        return file.substr(static_cast<size_t>(m.offset), kBlockSize + m.body.size());
    }
    ReplyPacketFiles Prepare() {
        return PrepareReplyPacket(state, {dir.File("LARKNEST.REP"), dir.File("OUTBOX/LARKNEST.MSG")});
    }

    const std::string tagline = " \xFE LP 1.15  \xFE Larks rise early.";
    const std::string headersDat =
        "[80]\r\nTo = JOHN SMITH\r\nSubject = Re: Picnic\r\nIn-Reply-To = <1017.general@LARKNEST>\r\n\r\n"
        "[180]\r\nTo = ALL\r\nSubject = Lunch\r\n\r\n"
        "[a00]\r\nTo = JOHN SMITH\r\nSubject = " +
        kLongSubject + "\r\nIn-Reply-To = <1020.general@LARKNEST>\r\n\r\n";
    std::vector<Stored> stored;
};

TEST_F(RepliesByIdTest, TheOutboxNamesTheMessageAnsweredAboveTheLongFields) {
    EXPECT_THAT(BodyLines(stored[0].body),
                ElementsAre("@REPLY: <1017.general@LARKNEST>", "", "Hello John.", "---", tagline));
    EXPECT_EQ(BodyLines(stored[1].body).front(), std::string(77, 'n'));
    EXPECT_THAT(BodyLines(stored[2].body), ElementsAre("@REPLY: <1020.general@LARKNEST>", "Subject: " + kLongSubject,
                                                       "", "Hello John.", "---", tagline));
    // Our own reading rules take both back as one run.
    TopLines read = ReadTopLines(stored[2].body, stored[2].header, Charset::kCp437);
    EXPECT_EQ(read.replyId, "<1020.general@LARKNEST>");
    EXPECT_EQ(read.fields.subject, kLongSubject);
    EXPECT_EQ(read.lineCount, 3);
}

TEST_F(RepliesByIdTest, WithoutQwkeTheReplyLineStaysAndHeadersDatNamesEveryMessage) {
    const std::string outbox = Outbox();
    ReplyPacketFiles files = Prepare();
    ASSERT_EQ(files.error, "");
    EXPECT_THAT(files.paths, ElementsAre(dir.File("LARKNEST.REP"), dir.File("OUTBOX/PACKING/LARKNEST.MSG"),
                                         dir.File("OUTBOX/HEADERS.DAT")));
    EXPECT_EQ(dir.Read("OUTBOX/HEADERS.DAT"), headersDat);

    const std::string packed = dir.Read("OUTBOX/PACKING/LARKNEST.MSG");
    std::vector<Stored> messages = MessagesIn(packed);
    ASSERT_EQ(messages.size(), 3u);
    // The system reads @REPLY for every user; only the Subject line goes.
    EXPECT_EQ(Whole(packed, messages[0]), Whole(outbox, stored[0]));
    EXPECT_EQ(Whole(packed, messages[1]), Whole(outbox, stored[1]));
    EXPECT_EQ(messages[2].offset, 0xa00);
    EXPECT_THAT(BodyLines(messages[2].body),
                ElementsAre("@REPLY: <1020.general@LARKNEST>", "", "Hello John.", "---", tagline));
    RemoveMadeFiles(files);
    EXPECT_THAT(test::NamesIn(dir.File("OUTBOX")), ElementsAre("LARKNEST.MSG"));
}

TEST_F(RepliesByIdTest, WithQwkeTheOutboxGoesAsItIsBesideTheSameHeadersDat) {
    Announce("TOREADER.EXT");
    ReplyPacketFiles files = Prepare();
    ASSERT_EQ(files.error, "");
    EXPECT_THAT(files.paths,
                ElementsAre(dir.File("LARKNEST.REP"), dir.File("OUTBOX/LARKNEST.MSG"), dir.File("OUTBOX/HEADERS.DAT")));
    EXPECT_EQ(dir.Read("OUTBOX/HEADERS.DAT"), headersDat);
    RemoveMadeFiles(files);
}

TEST_F(RepliesByIdTest, ASystemWithoutHeadersDatGetsTheOutboxAlone) {
    RemoveFile(dir.File("WORK/HEADERS.DAT"));
    ReplyPacketFiles files = Prepare();
    EXPECT_THAT(files.paths, ElementsAre(dir.File("LARKNEST.REP"), dir.File("OUTBOX/LARKNEST.MSG")));
    EXPECT_THAT(files.made, IsEmpty());
}

// A body's lines as a UTF-8 body ends them, up to the padding.
std::vector<std::string> LfLines(const std::string& body) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = body.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(body.substr(start, end - start));
    EXPECT_EQ(body.find_first_not_of(' ', start), std::string::npos) << "text behind the last line end";
    return lines;
}

// A UTF-8 message loaded and shown, answered and sent as the user finds it:
// to a system that takes HEADERS.DAT the reply goes out in UTF-8, marked so
// in the reply packet, and shows again from the outbox; to any other system
// as the CP437 bytes of its characters.
TEST_F(LongReplyTest, AReplyToAUtf8MessageGoesOutInUtf8WhereTheSystemTakesHeadersDat) {
    const std::string ivan =
        "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2";  // Иван Петров
    const std::string initials = "\xD0\x98\xD0\x9F";                                          // ИП
    const std::string subject =  // Привет из Москвы: 30 bytes, its copy cut inside a character
        "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xB8\xD0\xB7 "
        "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD1\x8B";
    const std::string hello = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, Jane!";  // Привет, Jane!
    const std::string konnichiwa =  // こんにちは、世界。: every character begins with byte 0xE3 or 0xE4
        "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF\xE3\x80\x81\xE4\xB8\x96\xE7\x95\x8C\xE3\x80\x82";
    const std::string word = "\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE";  // слово
    const std::string a = "\xE3\x81\x82";                                 // あ
    auto repeat = [](const std::string& text, int times, const std::string& between = "") {
        std::string out;
        for (int i = 0; i < times; ++i) out += (i > 0 ? between : "") + text;
        return out;
    };
    const std::string words = repeat(word, 20, " ");  // 119 characters
    const std::string tagline = " \xE2\x96\xA0 LP 1.15  \xE2\x96\xA0 Larks rise early.";
    const std::string replyLine = "@REPLY: <1017.general@LARKNEST>";
    // What the text of the reply is, in UTF-8: the long lines cut at 77
    // characters, at the last blank before, else inside no character.
    const std::vector<std::string> text = {initials + "> " + hello,
                                           initials + "> " + konnichiwa,
                                           initials + "> " + repeat(word, 12, " "),
                                           repeat(word, 8, " "),
                                           initials + ">",
                                           repeat(a, 77),
                                           repeat(a, 13),
                                           "",
                                           "",
                                           "",
                                           "---",
                                           tagline};

    struct Case {
        const char* name;
        bool headersDat;  // else DOOR.ID announces UTF-8, and the message has no id and no long subject
        std::string subjectCopy;
    } cases[] = {{"a system that takes HEADERS.DAT", true, "?????? ?? ??????"},
                 {"a system without HEADERS.DAT", false, "?????? ?? ???"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir program;
        state.programDirectory = program.path();
        state.workHasControl = true;
        test::TestMessage shown;
        shown.num = "1017";
        shown.to = "JANE DOE";
        shown.from = ivan;
        shown.subj = subject.substr(0, 25);
        shown.conference = 5;
        shown.lines = {hello + "\n" + konnichiwa + "\n" + words + "\n" + repeat(a, 90)};
        program.Write("WORK/MESSAGES.DAT", test::MessageFile({shown}));
        const std::string section = "[80]\nUtf8 = true\nSender: " + ivan + "\nSubject: " + subject +
                                    "\nTo: JANE DOE\nMessage-ID: <1017.general@LARKNEST>\n\n";
        if (c.headersDat) {
            program.Write("WORK/HEADERS.DAT", section);
            program.Write("WORK/DOOR.ID", "DOOR = LARKDOOR\r\n");
        } else {
            program.Write("WORK/DOOR.ID", "DOOR = LARKDOOR\r\nCONTROLTYPE = UTF8\r\nCONTROLTYPE = MSGID\r\n");
        }
        SelectSource(state, MessageSource::kInbox, "MESSAGES.DAT");
        NoProgress progress;
        LoadMessages(state, ui, sound, progress);
        state.viewMode = ViewMode::kOther;
        state.settings.currentPosition = 1;
        test::QuietReadingView reading;
        Reading r{state, edit, ui, sound, reading};
        ShowMessage(r);
        ASSERT_EQ(state.charset, Charset::kUtf8);

        state.settings.colorTextView = 0;
        state.settings.quoteBox = 0;
        test::QuietComposeView composing;
        ReplyToMessage(state, edit, {}, ui, composing);
        EXPECT_EQ(state.charset, Charset::kUtf8);
        dialog.okAsOpened = true;
        ASSERT_EQ(Send(), SendOutcome::kSent);
        ASSERT_TRUE(dialog.seen);
        EXPECT_EQ(dialog.seen->utf8, c.headersDat);
        EXPECT_EQ(dialog.seen->to, c.headersDat ? ivan : Utf8ToCp437(ivan));

        const std::string outbox = program.Read("OUTBOX/LARKNEST.MSG");
        std::vector<Stored> messages = MessagesIn(outbox);
        ASSERT_EQ(messages.size(), 1u);
        const QwkHeader& h = messages[0].header;
        // The copies are CP437 either way, '?' for what CP437 lacks.
        EXPECT_EQ(std::string(h.to, 25), test::Field("???? ??????", 25));
        EXPECT_EQ(std::string(h.subj, 25), test::Field(c.subjectCopy, 25));
        EXPECT_EQ(std::string(h.ref, 8), "1017    ");
        if (!c.headersDat) {
            std::vector<std::string> expected;
            for (const std::string& line : text) expected.push_back(Utf8ToCp437(line));
            EXPECT_EQ(BodyLines(messages[0].body), expected);
            continue;
        }
        std::vector<std::string> expected = {replyLine, "To: " + ivan, "Subject: " + subject, ""};
        expected.insert(expected.end(), text.begin(), text.end());
        EXPECT_EQ(LfLines(messages[0].body), expected);
        // The box holds what went out, below the top lines.
        EXPECT_EQ(edit.LineTextUtf8(0), text[0]);

        // Packed for a system without QWKE: To and Subject come out of the
        // copy, and the section says the message is UTF-8.
        ReplyPacketFiles files =
            PrepareReplyPacket(state, {program.File("LARKNEST.REP"), program.File("OUTBOX/LARKNEST.MSG")});
        ASSERT_EQ(files.error, "");
        EXPECT_EQ(program.Read("OUTBOX/HEADERS.DAT"), "[80]\r\nUtf8 = true\r\nTo = " + ivan +
                                                          "\r\nSubject = " + subject +
                                                          "\r\nIn-Reply-To = <1017.general@LARKNEST>\r\n\r\n");
        std::vector<Stored> packed = MessagesIn(program.Read("OUTBOX/PACKING/LARKNEST.MSG"));
        ASSERT_EQ(packed.size(), 1u);
        expected = {replyLine, ""};
        expected.insert(expected.end(), text.begin(), text.end());
        EXPECT_EQ(LfLines(packed[0].body), expected);
        RemoveMadeFiles(files);

        // The outbox shows it with its characters.
        SelectSource(state, MessageSource::kOutbox, "LARKNEST.MSG");
        LoadMessages(state, ui, sound, progress);
        state.viewMode = ViewMode::kOther;
        state.settings.currentPosition = 1;
        edit.Clear();
        ShowMessage(r);
        EXPECT_EQ(state.charset, Charset::kUtf8);
        EXPECT_EQ(state.shownHeader.to.text, ivan);
        EXPECT_EQ(state.shownHeader.subject.text, subject);
        std::string shownText;
        for (const std::string& line : text) shownText += line + "\r\n";
        EXPECT_EQ(edit.TextUtf8(), shownText);
    }
}

}  // namespace
}  // namespace lp
