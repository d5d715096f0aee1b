#include "databases/message_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "formats/database_names.h"
#include "formats/packet_info.h"
#include "formats/qwk_header.h"
#include "formats/settings.h"
#include "platform/load_progress.h"
#include "intake/loader.h"
#include "platform/text_buffer.h"
#include "state/app_state.h"
#include "support/quiet_views.h"
#include "support/clock.h"
#include "support/fake_ports.h"
#include "support/file_size_limit.h"
#include "support/qwk_writer.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "view/navigation.h"

namespace lp {
namespace {

using test::Field;
using test::MessageBytes;
using test::TestMessage;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char kE3 = static_cast<char>(0xE3);

// 14:05 on 3 July 1994.
std::tm Clock(int year = 1994, int month = 7, int day = 3, int hour = 14, int minute = 5) {
    return test::TimeAt(year, month, day, hour, minute);
}

std::string Padded(std::string_view text, size_t width, char fill) {
    std::string field(text.substr(0, width));
    field.resize(width, fill);
    return field;
}

TestMessage Msg(std::string to, std::string subj, std::vector<std::string> lines = {"Hello."}) {
    TestMessage m;
    m.to = std::move(to);
    m.subj = std::move(subj);
    m.lines = std::move(lines);
    return m;
}

using test::FileSizeLimit;

class MessageFilesTest : public ::testing::Test {
protected:
    MessageFilesTest() {
        state.programDirectory = dir.path();
        SetPathDefaults(state.paths(), dir.path());
        state.paths().workDir = "WORK";
        dir.MakeDir("WORK");
        dir.MakeDir("OUTBOX");
        state.packetInfo().bbsName = "LARK BBS";
        state.packetInfo().packetId = "1234,LARKBBS";
        state.packetInfo().userName = "JOHN SMITH";
        DeriveReplyNames(state.packetInfo());
    }

    // The message being sent: what the send operation leaves in the copies.
    void Compose(const std::string& text) {
        HeaderFields& h = state.header();
        h.status = "*";
        h.num = "99";
        h.date = "01-01-80";
        h.time = "00:00";
        h.to = "BOB";
        h.from = "JOHN SMITH";
        h.subj = "Re: lunch";
        h.password = "";
        h.ref = "17";
        h.blocks = "9";
        h.active = "\xE1";
        h.conf = "";
        h.logical = "";
        h.netTag = "X";
        state.currentConference = 300;
        edit.Clear();
        edit.Append(text);
    }

    void Load(MessageSource source, const std::string& fileName) {
        state.settings.messageSource = source;
        state.settings.sourceFileName = fileName;
        LoadMessages(state, ui, sound, progress);
        ui.boxes.clear();
        sound.events.clear();
    }

    // What the user sees of the message at currentPosition.
    void Show() {
        test::QuietReadingView view;
        Reading r{state, edit, ui, sound, view};
        ShowMessage(r);
    }

    test::TempDir dir;
    AppState state;
    TextBuffer edit;
    test::ScriptedUi ui;
    test::RecordingSound sound;
    NoProgress progress;
};

// --- The header and body AppendMessage writes ---

TEST_F(MessageFilesTest, OutboxHeaderFieldByField) {
    Compose("Hi");
    std::string path = dir.Write("OUT.MSG", NameBlock("LARKBBS"));
    ASSERT_TRUE(AppendMessage(state, edit, path, Clock(), false, ui));

    std::string header;
    header += '*';                           // status
    header += "300    ";                     // the conference, for the BBS to renumber
    header += "07-03-94";                    // date
    header += "14:05";                       // time
    header += Padded("BOB", 25, '\0');       // to
    header += Padded("JOHN SMITH", 25, '\0');
    header += Padded("Re: lunch", 25, '\0');
    header += std::string(12, '\0');         // password
    header += Padded("17", 8, '\0');         // ref
    header += "2     ";                      // blocks
    header += '\xE1';                        // active
    header += "\x2C\x01";                    // conf 300, low byte first
    header += std::string(2, '\0');          // logical
    header += ' ';                           // netTag
    ASSERT_EQ(header.size(), 128u);
    std::string body = std::string("Hi") + kE3 + std::string(125, ' ');
    EXPECT_EQ(dir.Read("OUT.MSG"), NameBlock("LARKBBS") + header + body);

    // The copies now say what went out.
    const HeaderFields& h = state.header();
    EXPECT_EQ(h.num, "300    ");
    EXPECT_EQ(h.date, "07-03-94");
    EXPECT_EQ(h.time, "14:05");
    EXPECT_EQ(h.blocks, "2     ");
    EXPECT_EQ(h.netTag, " ");
    EXPECT_EQ(h.to, "BOB");
    EXPECT_THAT(ui.boxes, IsEmpty());
}

struct DateCase {
    const char* name;
    std::tm now;
    const char* date;
    const char* time;
};

void PrintTo(const DateCase& c, std::ostream* out) { *out << c.name; }

class MessageFilesDateTest : public MessageFilesTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(MessageFilesDateTest, DateAndTimeAlwaysTwoDigitsEach) {
    const DateCase& c = GetParam();
    Compose("x");
    std::string path = dir.Write("OUT.MSG", NameBlock("LARKBBS"));
    ASSERT_TRUE(AppendMessage(state, edit, path, c.now, false, ui));
    QwkHeader written = HeaderFromBytes(dir.Read("OUT.MSG").substr(128));
    EXPECT_EQ(std::string(written.date, 8), c.date);
    EXPECT_EQ(std::string(written.time, 5), c.time);
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, MessageFilesDateTest,
    ::testing::Values(DateCase{"Afternoon", Clock(1994, 7, 3, 14, 5), "07-03-94", "14:05"},
                      DateCase{"MorningOfNewYearsEve", Clock(2003, 12, 31, 9, 5), "12-31-03", "09:05"},
                      DateCase{"MidnightOfTheYear2000", Clock(2000, 1, 9, 0, 0), "01-09-00", "00:00"},
                      DateCase{"LastMinuteOfTheDay", Clock(1999, 10, 10, 23, 59), "10-10-99", "23:59"}),
    ::testing::PrintToStringParamName());

struct BodyCase {
    const char* name;
    std::string text;
    std::string body;  // before the blank padding
    const char* blocks;
};

void PrintTo(const BodyCase& c, std::ostream* out) { *out << c.name; }

class MessageFilesBodyTest : public MessageFilesTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(MessageFilesBodyTest, BodyLinesEndInE3AndFillWholeBlocks) {
    const BodyCase& c = GetParam();
    Compose(c.text);
    std::string path = dir.Write("DB.DB", NameBlock("Db"));
    ASSERT_TRUE(AppendMessage(state, edit, path, Clock(), false, ui));
    std::string file = dir.Read("DB.DB");
    ASSERT_EQ(file.size() % 128, 0u);
    EXPECT_EQ(file.substr(256), c.body + std::string(file.size() - 256 - c.body.size(), ' '));
    EXPECT_LT(file.size() - 256 - c.body.size(), 128u);
    EXPECT_EQ(file.substr(128 + 116, 6), c.blocks);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, MessageFilesBodyTest,
    ::testing::Values(
        BodyCase{"OneShortLine", "Hi", std::string("Hi") + kE3, "2     "},
        BodyCase{"AnEmptyBoxIsOneEmptyLine", "", std::string(1, kE3), "2     "},
        BodyCase{"TrailingLineEndGivesAnEmptyLine", "a\r\nb\r\n", std::string("a") + kE3 + "b" + kE3 + kE3,
                 "2     "},
        BodyCase{"ExactlyOneBlock", std::string(127, 'x'), std::string(127, 'x') + kE3, "2     "},
        BodyCase{"OneByteOverABlock", std::string(128, 'x'), std::string(128, 'x') + kE3, "3     "},
        BodyCase{"ALongLineAndAShortOne", std::string(300, 'y') + "\r\nz", std::string(300, 'y') + kE3 + "z" + kE3,
                 "4     "},
        // CP437 pi is byte 227, the line end: it goes out as '*', the line whole.
        BodyCase{"APiInsideALineIsWrittenAsAStar", "2\xE3r = \xE3\r\n\xE3", std::string("2*r = *") + kE3 + "*" + kE3,
                 "2     "}),
    ::testing::PrintToStringParamName());

TEST_F(MessageFilesTest, ABodyOfExactlyOneBlockGrowsTheFileByTwoBlocks) {
    std::string path = dir.Write("DB.DB", NameBlock("Db") + MessageBytes({}));
    Compose(std::string(127, 'x'));
    ASSERT_TRUE(AppendMessage(state, edit, path, Clock(), false, ui));
    EXPECT_EQ(dir.Read("DB.DB").size(), 128u + 256u + 256u);
}

// A reply written in UTF-8: LF ends each line, byte 227 begins characters
// (こ, あ) and stays, an LF inside a line goes out as '*', and the blocks
// count the UTF-8 bytes.
TEST_F(MessageFilesTest, AUtf8BodyEndsItsLinesWithLf) {
    const std::string ko = "\xE3\x81\x93", a = "\xE3\x81\x82";
    Compose("");
    edit.AppendUtf8(ko + "\na\r\n" + std::string(120, 'x') + a + "\r\n");
    const std::string body = ko + "*a\n" + std::string(120, 'x') + a + "\n\n";
    ASSERT_EQ(body.size(), 131u);  // 127 characters with their line ends: 2 blocks in CP437, 3 here
    EXPECT_EQ(MessageBodyUtf8(edit), body + std::string(256 - body.size(), ' '));

    ASSERT_TRUE(AppendToOutbox(state, edit, Clock(), ui, sound, Charset::kUtf8));
    std::string outbox = dir.Read("OUTBOX/LARKBBS.MSG");
    ASSERT_EQ(outbox.size(), 128u + 128u + 256u);
    EXPECT_EQ(outbox.substr(128 + 116, 6), "3     ");
    EXPECT_EQ(outbox.substr(256), MessageBodyUtf8(edit));
}

TEST_F(MessageFilesTest, DatabaseCopyKeepsItsNumberDateAndTime) {
    Compose("Saved for later");
    state.header().num = "4711   ";
    state.header().date = "12-24-93";
    state.header().time = "23:59";
    state.currentConference = 7;
    ASSERT_TRUE(AppendToDatabase(state, edit, "Keep.db", Clock(), ui));

    std::string file = dir.Read("KEEP.DB");
    ASSERT_EQ(file.size(), 384u);
    EXPECT_EQ(file.substr(129, 7), "4711   ");
    EXPECT_EQ(file.substr(136, 8), "12-24-93");
    EXPECT_EQ(file.substr(144, 5), "23:59");
    EXPECT_EQ(file.substr(128 + 123, 2), std::string("\x07\x00", 2));
    EXPECT_EQ(state.header().num, "4711   ");

    // The outbox, from the same copies, gets the reply rules.
    ASSERT_TRUE(AppendToOutbox(state, edit, Clock(), ui));
    std::string outbox = dir.Read("OUTBOX/LARKBBS.MSG");
    EXPECT_EQ(outbox.substr(129, 7), "7      ");
    EXPECT_EQ(outbox.substr(136, 13), "07-03-9414:05");
}

TEST_F(MessageFilesTest, AShownMessageIsSavedWithItsLoneCrAndLfBytes) {
    const std::vector<std::string> lines = {"Prices\x0a  up", "\rnew\r", "\nend"};
    dir.Write("WORK/MESSAGES.DAT", test::MessageFile({Msg("BOB", "Bytes", lines)}));
    Load(MessageSource::kInbox, "MESSAGES.DAT");
    Show();
    ASSERT_EQ(edit.LineCount(), 4);
    EXPECT_EQ(edit.LineText(1), "\rnew\r");

    ASSERT_TRUE(AppendToDatabase(state, edit, "Keep.db", Clock(), ui));
    std::string body = dir.Read("KEEP.DB").substr(256);
    std::string expected;
    for (const auto& line : lines) expected += line + kE3;
    EXPECT_EQ(body.substr(0, expected.size() + 1), expected + kE3);
}

TEST_F(MessageFilesTest, TooLongABodyIsRefusedAndTheFileStaysAsItWas) {
    // 32,766 body blocks hold 4,194,048 bytes: one line of one byte less
    // plus its byte 227 still fits.
    struct Case {
        size_t lineLength;
        bool stored;
    } cases[] = {{4194047, true}, {4194048, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lineLength);
        ui.boxes.clear();
        Compose(std::string(c.lineLength, 'x'));
        std::string path = dir.Write("DB.DB", NameBlock("Db"));
        EXPECT_EQ(AppendMessage(state, edit, path, Clock(), false, ui), c.stored);
        std::string file = dir.Read("DB.DB");
        if (c.stored) {
            EXPECT_EQ(file.size(), 128u + 32767u * 128u);
            EXPECT_EQ(file.substr(128 + 116, 6), "32767 ");
            EXPECT_THAT(ui.boxes, IsEmpty());
        } else {
            EXPECT_EQ(file, NameBlock("Db"));
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_THAT(ui.boxes[0].text, ::testing::HasSubstr("too long"));
            EXPECT_EQ(state.header().blocks, "9");
        }
    }
}

// --- Where the messages go ---

TEST_F(MessageFilesTest, OutboxIsMadeWithTheBbsIdNameBlock) {
    Compose("Hi");
    ASSERT_TRUE(AppendToOutbox(state, edit, Clock(), ui));
    ASSERT_TRUE(AppendToOutbox(state, edit, Clock(), ui));
    std::string file = dir.Read("OUTBOX/LARKBBS.MSG");
    ASSERT_EQ(file.size(), 128u + 2 * 256u);
    EXPECT_EQ(file.substr(0, 128), "LARKBBS" + std::string(121, ' '));
    EXPECT_EQ(file.substr(128, 128), file.substr(384, 128));
    EXPECT_THAT(ui.boxes, IsEmpty());
}

TEST_F(MessageFilesTest, OutboxIsRefusedBeforeAnyPacketWasRead) {
    state.packetInfo() = PacketInfo{};
    Compose("Hi");
    EXPECT_FALSE(AppendToOutbox(state, edit, Clock(), ui));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_THAT(ui.boxes[0].text, ::testing::HasSubstr("No packet has been read yet"));
    EXPECT_THAT(test::NamesIn(dir.File("OUTBOX")), IsEmpty());
}

TEST_F(MessageFilesTest, DatabaseMadeOnTheFlyCarriesItsFileNameAsName) {
    Compose("Hi");
    ASSERT_TRUE(AppendToDatabase(state, edit, DatabaseFileNameAsTyped("My mail"), Clock(), ui));
    std::string file = dir.Read("MY_MAIL.DB");
    ASSERT_EQ(file.size(), 384u);
    EXPECT_EQ(file.substr(0, 128), "My_mail.db" + std::string(118, ' '));

    ASSERT_TRUE(RebuildDatabaseNames(dir.path(), ui));
    EXPECT_EQ(dir.Read("lp.dbn"), "My_mail.db" + std::string(118, ' ') + "\r\n");
}

TEST_F(MessageFilesTest, DatabaseFoundWhateverItsCase) {
    dir.Write("my_mail.db", NameBlock("My mail"));
    Compose("Hi");
    ASSERT_TRUE(AppendToDatabase(state, edit, "My_mail.db", Clock(), ui));
    EXPECT_THAT(test::NamesIn(dir.path()), ElementsAre("OUTBOX", "WORK", "my_mail.db"));
    EXPECT_EQ(dir.Read("my_mail.db").size(), 384u);
    EXPECT_EQ(dir.Read("my_mail.db").substr(0, 128), NameBlock("My mail"));
}

TEST_F(MessageFilesTest, CheckFileSizeComplainsOnlyAboutBrokenBlocks) {
    std::string good = dir.Write("GOOD.DB", std::string(256, ' '));
    std::string bad = dir.Write("BAD.DB", std::string(130, ' '));
    CheckFileSize(good, ui, sound);
    EXPECT_THAT(ui.boxes, IsEmpty());
    CheckFileSize(bad, ui, sound);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Error! Generated outbox file is not a valid size!");
    EXPECT_EQ(ui.boxes[0].caption, "Larkpost");
    EXPECT_EQ(ui.boxes[0].style, kBoxOk);
    EXPECT_THAT(sound.events, ElementsAre(0));
}

// --- Failed writes ---

TEST_F(MessageFilesTest, AppendThatCannotWriteLeavesEverythingAndSaysSo) {
    Compose("Hi");
    // The target is a directory.
    dir.MakeDir("ODD.DB");
    EXPECT_FALSE(AppendMessage(state, edit, dir.File("ODD.DB"), Clock(), false, ui));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("ODD.DB")));
    // The file is not there.
    EXPECT_FALSE(AppendMessage(state, edit, dir.File("NONE.DB"), Clock(), false, ui));
    EXPECT_FALSE(std::filesystem::exists(dir.File("NONE.DB")));
    ASSERT_EQ(ui.boxes.size(), 2u);
    for (const auto& box : ui.boxes) EXPECT_THAT(box.text, ::testing::HasSubstr("could not be written"));
    // Nothing changed in the copies either.
    EXPECT_EQ(state.header().num, "99");
}

TEST_F(MessageFilesTest, AppendCutOffByAFullDiskIsTakenBackWhole) {
    const std::string before = NameBlock("Db") + MessageBytes({});
    std::string path = dir.Write("DB.DB", before);
    Compose("A message that will not fit");
    bool appended;
    {
        FileSizeLimit full(before.size() + 100);  // room for part of the header only
        appended = AppendMessage(state, edit, path, Clock(), false, ui);
    }
    EXPECT_FALSE(appended);
    EXPECT_EQ(dir.Read("DB.DB"), before);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_THAT(ui.boxes[0].text, ::testing::HasSubstr("The file is as it was."));
}

TEST_F(MessageFilesTest, ProgramDirectoryGoneStopsTheSaveWithAMessage) {
    state.programDirectory = dir.File("gone");
    Compose("Hi");
    EXPECT_FALSE(AppendToDatabase(state, edit, "My_mail.db", Clock(), ui));
    EXPECT_FALSE(AppendToOutbox(state, edit, Clock(), ui));
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(dir.File("gone")));
}

TEST_F(MessageFilesTest, FailedFirstMessageLeavesNoOutboxBehind) {
    Compose("Hi");
    {
        FileSizeLimit full(200);  // the name block fits, the message does not
        EXPECT_FALSE(AppendToOutbox(state, edit, Clock(), ui));
    }
    EXPECT_THAT(test::NamesIn(dir.File("OUTBOX")), IsEmpty());
}

// --- The loader reads back what was written ---

TEST_F(MessageFilesTest, WrittenMessagesReadBackWithTheirFields) {
    Compose("First line\r\n\r\nThird line, after an empty one");
    ASSERT_TRUE(AppendToOutbox(state, edit, Clock(), ui));
    const HeaderFields sent = state.header();

    Load(MessageSource::kOutbox, "LARKBBS.MSG");
    ASSERT_EQ(state.totalCount, 1);
    edit.Clear();
    state.header() = HeaderFields{};
    Show();
    const HeaderFields& read = state.header();
    EXPECT_EQ(read.status, "*");
    EXPECT_EQ(read.num, sent.num);
    EXPECT_EQ(read.date, "07-03-94");
    EXPECT_EQ(read.time, "14:05");
    EXPECT_EQ(read.to, Padded("BOB", 25, ' '));  // zero padding reads as blanks
    EXPECT_EQ(read.from, Padded("JOHN SMITH", 25, ' '));
    EXPECT_EQ(read.subj, Padded("Re: lunch", 25, ' '));
    EXPECT_EQ(read.ref, Padded("17", 8, ' '));
    EXPECT_EQ(read.blocks, sent.blocks);
    EXPECT_EQ(state.currentConference, 300);
    EXPECT_EQ(state.numBlocks, 2);
    EXPECT_EQ(edit.LineText(0), "First line");
    EXPECT_EQ(edit.LineText(1), "");
    EXPECT_EQ(edit.LineText(2), "Third line, after an empty one");
    EXPECT_THAT(ui.boxes, IsEmpty());

    // Saved into a database, it comes back as it was shown.
    ASSERT_TRUE(AppendToDatabase(state, edit, "Saved.db", Clock(2024, 1, 2, 3, 4), ui));
    Load(MessageSource::kDatabase, "SAVED.DB");
    ASSERT_EQ(state.totalCount, 1);
    Show();
    EXPECT_EQ(state.header().num, sent.num);
    EXPECT_EQ(state.header().date, "07-03-94");
    EXPECT_EQ(state.header().time, "14:05");
    EXPECT_EQ(state.header().to, Padded("BOB", 25, ' '));
    EXPECT_EQ(state.currentConference, 300);
    EXPECT_EQ(edit.LineText(2), "Third line, after an empty one");
}

// --- Deleting the message on show ---

TEST_F(MessageFilesTest, DeletingInPersonalModeRemovesThePersonalMessage) {
    const TestMessage a = Msg("ALL", "first"), b = Msg("JOHN SMITH", "for you"), c = Msg("SOMEONE", "third");
    const std::string old = test::MessageFile({a, b, c});
    dir.Write("WORK/MESSAGES.DAT", old);
    Load(MessageSource::kInbox, "MESSAGES.DAT");
    ASSERT_EQ(state.viewMode, ViewMode::kPersonal);
    ASSERT_EQ(state.settings.currentPosition, 1);

    ASSERT_TRUE(DeleteMessage(state, ui, sound));
    // The last message, with only two blocks behind its header, stays too.
    EXPECT_EQ(dir.Read("WORK/MESSAGES.DAT"), test::MessageFile({a, c}));
    EXPECT_EQ(dir.Read("WORK/MESSAGES.bak"), old);
    EXPECT_THAT(test::NamesIn(dir.File("WORK")), ElementsAre("MESSAGES.DAT", "MESSAGES.bak"));
    EXPECT_THAT(ui.boxes, IsEmpty());
}

TEST_F(MessageFilesTest, DeletingInAllModeCountsOnlyMessagesToAll) {
    const TestMessage a = Msg("SOMEONE", "one"), b = Msg("ALL", "two"), c = Msg("ALL", "three");
    dir.Write("WORK/MESSAGES.DAT", test::MessageFile({a, b, c}));
    Load(MessageSource::kInbox, "MESSAGES.DAT");
    ASSERT_EQ(state.viewMode, ViewMode::kAll);
    state.settings.currentPosition = 2;
    ASSERT_TRUE(DeleteMessage(state, ui, sound));
    EXPECT_EQ(dir.Read("WORK/MESSAGES.DAT"), test::MessageFile({a, b}));
}

TEST_F(MessageFilesTest, DeletingTheOnlyMessageLeavesTheNameBlock) {
    const std::string old = NameBlock("Personal") + MessageBytes(Msg("ALL", "only"));
    dir.Write("PERSONAL.DB", old);
    Load(MessageSource::kDatabase, "PERSONAL.DB");
    ASSERT_EQ(state.totalCount, 1);

    ASSERT_TRUE(DeleteMessage(state, ui, sound));
    EXPECT_EQ(dir.Read("PERSONAL.DB"), NameBlock("Personal"));
    EXPECT_EQ(dir.Read("PERSONAL.bak"), old);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    Load(MessageSource::kDatabase, "PERSONAL.DB");
    EXPECT_EQ(state.totalCount, 0);
}

TEST_F(MessageFilesTest, DeletingFromTheOutboxKeepsTheBackupInOutbox) {
    const TestMessage first = Msg("BOB", "one"), second = Msg("CAROL", "two");
    const std::string old = NameBlock("LARKBBS") + MessageBytes(first) + MessageBytes(second);
    dir.Write("OUTBOX/LARKBBS.MSG", old);
    dir.Write("OUTBOX/LARKBBS.bak", "an older backup");
    Load(MessageSource::kOutbox, "LARKBBS.MSG");
    ASSERT_EQ(state.viewMode, ViewMode::kOther);
    state.settings.currentPosition = 2;

    ASSERT_TRUE(DeleteMessage(state, ui, sound));
    EXPECT_EQ(dir.Read("OUTBOX/LARKBBS.MSG"), NameBlock("LARKBBS") + MessageBytes(first));
    EXPECT_EQ(dir.Read("OUTBOX/LARKBBS.bak"), old);
    EXPECT_THAT(test::NamesIn(dir.File("OUTBOX")), ElementsAre("LARKBBS.MSG", "LARKBBS.bak"));
    EXPECT_THAT(test::NamesIn(dir.path()), ElementsAre("OUTBOX", "WORK"));
}

TEST_F(MessageFilesTest, DamagedBlocksGoWithABoxEach) {
    const TestMessage a = Msg("ALL", "one"), b = Msg("ALL", "two"), c = Msg("ALL", "three");
    const std::string damaged = test::Block('X') + test::Block('Y');
    dir.Write("NOTES.DB", NameBlock("Notes") + MessageBytes(a) + damaged + MessageBytes(b) + MessageBytes(c));
    Load(MessageSource::kDatabase, "NOTES.DB");
    ASSERT_EQ(state.totalCount, 3);
    state.settings.currentPosition = 3;

    ASSERT_TRUE(DeleteMessage(state, ui, sound));
    EXPECT_EQ(dir.Read("NOTES.DB"), NameBlock("Notes") + MessageBytes(a) + MessageBytes(b));
    const char* text = "Message header size error in database.\r\nThis message will be deleted also.";
    ASSERT_THAT(ui.Texts(), ElementsAre(text, text));
    EXPECT_EQ(ui.boxes[0].caption, "Larkpost");
    EXPECT_EQ(ui.boxes[0].style, kBoxOk);
    EXPECT_THAT(sound.events, ElementsAre(0, 0));
}

TEST_F(MessageFilesTest, HeaderThatRunsPastTheEndIsDroppedNotFollowed) {
    TestMessage truncated = Msg("ALL", "cut off");
    truncated.blocksField = "40";
    const TestMessage a = Msg("ALL", "one");
    dir.Write("NOTES.DB", NameBlock("Notes") + MessageBytes(a) + MessageBytes(truncated));
    Load(MessageSource::kDatabase, "NOTES.DB");
    ASSERT_EQ(state.totalCount, 1);
    state.settings.currentPosition = 1;
    ASSERT_TRUE(DeleteMessage(state, ui, sound));
    // Header and body block each met as a header, each dropped.
    EXPECT_EQ(dir.Read("NOTES.DB"), NameBlock("Notes"));
    EXPECT_EQ(ui.boxes.size(), 2u);
}

TEST_F(MessageFilesTest, TrailingPaddingOfAPacketStaysAndRaisesNoBox) {
    const TestMessage a = Msg("ALL", "one"), b = Msg("ALL", "two");
    const std::string tail = test::Block(' ') + test::Block('\0') + std::string("\0\0 ", 3);
    dir.Write("WORK/MESSAGES.DAT", test::MessageFile({a, b}) + tail);
    Load(MessageSource::kInbox, "MESSAGES.DAT");
    ASSERT_EQ(state.totalCount, 2);
    ASSERT_TRUE(DeleteMessage(state, ui, sound));
    EXPECT_EQ(dir.Read("WORK/MESSAGES.DAT"), test::MessageFile({b}) + tail);
    EXPECT_THAT(ui.boxes, IsEmpty());
}

TEST_F(MessageFilesTest, DeleteThatCannotWriteLeavesTheFileAsItWas) {
    struct Case {
        const char* what;
        rlim_t limit;
    } cases[] = {{"the disk takes less than the name block", 100}, {"the disk fills up", 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir here;
        state.programDirectory = here.path();
        const std::string old = NameBlock("Notes") + MessageBytes(Msg("ALL", "one")) + MessageBytes(Msg("ALL", "two"));
        here.Write("NOTES.DB", old);
        Load(MessageSource::kDatabase, "NOTES.DB");
        bool deleted;
        {
            FileSizeLimit limit(c.limit);
            deleted = DeleteMessage(state, ui, sound);
        }
        EXPECT_FALSE(deleted);
        EXPECT_EQ(here.Read("NOTES.DB"), old);
        EXPECT_FALSE(std::filesystem::exists(here.File("NOTES.bak")));
        // Nothing written is left beside it.
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(here.path()))
            left.push_back(entry.path().filename().string());
        EXPECT_THAT(left, ::testing::ElementsAre("NOTES.DB"));
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_THAT(ui.boxes[0].text, ::testing::HasSubstr("could not be deleted from NOTES.DB"));
        EXPECT_EQ(ui.boxes[0].style, kBoxExclamation);
    }
}

TEST_F(MessageFilesTest, MessageGoneFromTheFileDeletesNothing) {
    const std::string old = NameBlock("Notes") + MessageBytes(Msg("ALL", "one")) + MessageBytes(Msg("ALL", "two"));
    dir.Write("NOTES.DB", old);
    Load(MessageSource::kDatabase, "NOTES.DB");
    state.settings.currentPosition = 2;
    const std::string changed = NameBlock("Notes") + MessageBytes(Msg("ALL", "one", {std::string(200, 'x')}));
    dir.Write("NOTES.DB", changed);  // the second header's offset is now a body block

    EXPECT_FALSE(DeleteMessage(state, ui, sound));
    EXPECT_EQ(dir.Read("NOTES.DB"), changed);
    EXPECT_THAT(test::NamesIn(dir.path()), ElementsAre("NOTES.DB", "OUTBOX", "WORK"));
    EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_F(MessageFilesTest, MissingSourceDeletesNothingSilently) {
    state.settings.messageSource = MessageSource::kDatabase;
    state.settings.sourceFileName = "GONE.DB";
    state.MessageOffsets.Insert("128", -1);
    state.viewMode = ViewMode::kOther;
    EXPECT_FALSE(DeleteMessage(state, ui, sound));
    EXPECT_THAT(ui.boxes, IsEmpty());
    EXPECT_THAT(test::NamesIn(dir.path()), ElementsAre("OUTBOX", "WORK"));
}

// --- Button 506 ---

TEST_F(MessageFilesTest, TrashButtonAsksThenDeletesAndReloads) {
    const TestMessage a = Msg("ALL", "one"), b = Msg("ALL", "two");
    dir.Write("NOTES.DB", NameBlock("Notes") + MessageBytes(a) + MessageBytes(b));
    Load(MessageSource::kDatabase, "NOTES.DB");
    int reloads = 0;
    auto reload = [&] {
        ++reloads;
        LoadMessages(state, ui, sound, progress);
    };

    ui.Answer(kAnswerNo);
    DeleteShownMessage(state, ui, sound, reload);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(dir.Read("NOTES.DB").size(), 128u + 512u);

    DeleteShownMessage(state, ui, sound, reload);  // answered Yes
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(dir.Read("NOTES.DB"), NameBlock("Notes") + MessageBytes(b));
    EXPECT_EQ(state.totalCount, 1);
    const char* question = "\r\nDelete this message\r\nfrom this database?";
    EXPECT_THAT(ui.Texts(), ElementsAre(question, question));
    EXPECT_EQ(ui.boxes[0].style, kBoxYesNoQuestion | kBoxSecondDefault);
    EXPECT_THAT(sound.events, ElementsAre(10, 10));
}

TEST_F(MessageFilesTest, TrashButtonWithNothingLoadedOnlySaysSo) {
    int reloads = 0;
    DeleteShownMessage(state, ui, sound, [&] { ++reloads; });
    EXPECT_THAT(ui.Texts(), ElementsAre("\r\nThis database has no messages to delete!"));
    EXPECT_EQ(ui.boxes[0].style, kBoxInformation);
    EXPECT_THAT(sound.events, ElementsAre(10));
    EXPECT_EQ(reloads, 0);
}

TEST_F(MessageFilesTest, TrashButtonReloadsEvenWhenTheFileIsGone) {
    dir.Write("NOTES.DB", NameBlock("Notes") + MessageBytes({}));
    Load(MessageSource::kDatabase, "NOTES.DB");
    std::filesystem::remove(dir.File("NOTES.DB"));
    int reloads = 0;
    DeleteShownMessage(state, ui, sound, [&] { ++reloads; });
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(ui.boxes.size(), 1u);  // the question only
}

// --- Copying a database under a new name ---

TEST_F(MessageFilesTest, CopyWritesTheNewNameBlockAndEveryMessage) {
    const std::string messages = MessageBytes(Msg("ALL", "one")) + MessageBytes(Msg("BOB", "two", {"a", "b"}));
    const std::string old = NameBlock("Personal") + messages;
    dir.Write("PERSONAL.DB", old);
    ASSERT_TRUE(CopyDatabase(state, "Personal", "Private", ui));
    EXPECT_EQ(dir.Read("PRIVATE.DB"), NameBlock("Private") + messages);
    EXPECT_EQ(dir.Read("PERSONAL.DB"), old);
    EXPECT_THAT(ui.boxes, IsEmpty());
}

TEST_F(MessageFilesTest, CopyUnderTheSameFileNameChangesOnlyTheNameBlock) {
    const std::string messages = MessageBytes(Msg("ALL", "one"));
    dir.Write("personal.db", NameBlock("Personal mail") + messages);
    ASSERT_TRUE(CopyDatabase(state, "Personal mail", "Personal notes", ui));
    EXPECT_EQ(dir.Read("personal.db"), NameBlock("Personal notes") + messages);
    EXPECT_THAT(test::NamesIn(dir.path()), ElementsAre("OUTBOX", "WORK", "personal.db"));
}

TEST_F(MessageFilesTest, CopyNeverOverwritesAnotherDatabase) {
    dir.Write("PERSONAL.DB", NameBlock("Personal") + MessageBytes({}));
    const std::string other = NameBlock("Private") + MessageBytes(Msg("ALL", "mine"));
    dir.Write("PRIVATE.DB", other);
    EXPECT_FALSE(CopyDatabase(state, "Personal", "PRIVATE", ui));
    EXPECT_EQ(dir.Read("PRIVATE.DB"), other);
    EXPECT_THAT(ui.Texts(), ElementsAre("\r\nSorry, the first 8 letters of folder names must be unique!"));
}

TEST_F(MessageFilesTest, CopyStopsAtADamagedHeaderWithoutWritingAnything) {
    TestMessage tooLong = Msg("ALL", "claims more than there is");
    tooLong.blocksField = "9";
    struct Case {
        const char* what;
        std::string messages;
    } cases[] = {
        {"no number", MessageBytes({}) + test::Block('X') + MessageBytes({})},
        {"past the end", MessageBytes({}) + MessageBytes(tooLong)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.boxes.clear();
        const std::string old = NameBlock("Personal") + c.messages;
        dir.Write("PERSONAL.DB", old);
        EXPECT_FALSE(CopyDatabase(state, "Personal", "Private", ui));
        EXPECT_FALSE(std::filesystem::exists(dir.File("PRIVATE.DB")));
        EXPECT_EQ(dir.Read("PERSONAL.DB"), old);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_THAT(ui.boxes[0].text, ::testing::HasSubstr("Message header size error in database."));
        EXPECT_THAT(ui.boxes[0].text, ::testing::HasSubstr("at byte 384"));
    }
}

TEST_F(MessageFilesTest, CopyOfAMissingDatabaseDoesNothing) {
    EXPECT_FALSE(CopyDatabase(state, "Nothing", "Something", ui));
    EXPECT_THAT(test::NamesIn(dir.path()), ElementsAre("OUTBOX", "WORK"));
    EXPECT_THAT(ui.boxes, IsEmpty());
}

TEST_F(MessageFilesTest, CreateDatabaseFileWritesOnlyTheNameBlock) {
    ASSERT_TRUE(CreateDatabaseFile(dir.File("MY_MAIL.DB"), "my mail", ui));
    EXPECT_EQ(dir.Read("MY_MAIL.DB"), "my mail" + std::string(121, ' '));
    ASSERT_TRUE(CreateDatabaseFile(dir.File("LONG.DB"), std::string(200, 'n'), ui));
    EXPECT_EQ(dir.Read("LONG.DB"), std::string(128, 'n'));
    EXPECT_FALSE(CreateDatabaseFile(dir.File("gone/X.DB"), "x", ui));
    EXPECT_EQ(ui.boxes.size(), 1u);
}

}  // namespace
}  // namespace lp
