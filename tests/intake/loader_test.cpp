#include "intake/loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/packet_info.h"
#include "platform/sound.h"
#include "state/app_state.h"
#include "support/program_directory.h"
#include "support/fake_ports.h"
#include "support/qwk_writer.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using test::MessageFile;
using test::TestMessage;
using ::testing::ElementsAre;

using test::RecordingSound;

class RecordingProgress : public LoadProgress {
public:
    void Open() override { positions.clear(); }
    void Show(int32_t count, int64_t position, int64_t size) override {
        counts.push_back(count);
        EXPECT_LE(position, size);
        if (!positions.empty()) {
            EXPECT_GE(position, positions.back());  // the bar only grows
        }
        positions.push_back(position);
    }
    std::vector<int32_t> counts;
    std::vector<int64_t> positions;
};

TestMessage Msg(std::string to, std::string from = "SYSOP", std::string subj = "TEST", uint16_t conference = 0,
                int bodyLines = 1) {
    TestMessage m;
    m.to = std::move(to);
    m.from = std::move(from);
    m.subj = std::move(subj);
    m.conference = conference;
    m.lines.assign(bodyLines, "A line of text that fills some of the block.");
    return m;
}

class LoaderTest : public test::ProgramDirectoryTest {
protected:
    LoaderTest() {
        state.packetInfo().userName = "JOHN SMITH";
    }

    void WritePacket(const std::string& bytes, const std::string& name = "MESSAGES.DAT") {
        dir.Write("WORK/" + name, bytes);
    }

    void Load() { LoadMessages(state, ui, sound, progress); }

    template <class Entries>
    std::vector<std::string> List(const Entries& list) const {
        std::vector<std::string> entries;
        for (int i = 0; i < list.Count(); ++i) entries.emplace_back(list.At(i));
        return entries;
    }

    test::ScriptedUi ui;
    RecordingSound sound;
    RecordingProgress progress;
};

TEST_F(LoaderTest, ShortLastMessageIsKept) {
    // Banner, a message of 3 blocks, then one of 2 blocks that ends the file.
    TestMessage first = Msg("ALL");
    first.lines.assign(3, std::string(70, 'x'));
    ASSERT_EQ(test::BlocksOf(first), 3);
    WritePacket(MessageFile({first, Msg("BOB")}));
    Load();
    EXPECT_EQ(state.totalCount, 2);
    EXPECT_THAT(List(state.MessageOffsets), ElementsAre("128", "512"));
    EXPECT_EQ(state.packetInfo().messages, "2");
    EXPECT_TRUE(ui.boxes.empty());

    state.settings.messageSource = MessageSource::kDatabase;
    state.settings.sourceFileName = "my_mail.db";
    dir.Write("MY_MAIL.DB", MessageFile({first, Msg("BOB")}));  // found without regard to case
    Load();
    EXPECT_EQ(state.totalCount, 2);
    EXPECT_EQ(state.viewMode, ViewMode::kOther);  // a database is always read in file order
}

TEST_F(LoaderTest, MessageLineAndNameLists) {
    WritePacket(MessageFile({Msg("ALL", "JOHN SMITH", "TEST"), Msg("BOB", "MARY ANN JONES", "Hello"),
                             Msg("", "SYSOP", "test"), Msg("", "BOBBY", "Other"), Msg("bob", "Bob", "x")}));
    Load();
    ASSERT_EQ(state.MessageSelector.Count(), 5);
    EXPECT_EQ(state.MessageSelector.Line(0), "JOHN SMITH > ALL" + std::string(22, ' ') + " : TEST" + std::string(21, ' '));
    EXPECT_EQ(state.MessageSelector.Line(1).substr(0, 11), "MARY ANN > ");  // cut before the second blank
    EXPECT_EQ(state.MessageSelector.Line(2).substr(0, 9), "SYSOP  > ");     // the first blank stays
    // Unique without regard to case; an all-blank name is kept as one blank, first.
    EXPECT_THAT(List(state.NameList), ElementsAre(" ", "ALL", "BOB", "BOBBY", "JOHN SMITH", "MARY ANN JONES", "SYSOP"));
    EXPECT_THAT(List(state.SubjectList), ElementsAre("Hello", "Other", "TEST", "x"));

    // Only the first load after start-up that finds mail collects names.
    WritePacket(MessageFile({Msg("NEW NAME", "ANOTHER", "New subject")}));
    Load();
    EXPECT_EQ(state.NameList.Count(), 7);
    EXPECT_EQ(state.SubjectList.Count(), 4);
}

TEST_F(LoaderTest, NameListsWaitForTheFirstLoadThatFindsMail) {
    // A first start: the default database is not made yet.
    state.settings.messageSource = MessageSource::kDatabase;
    state.settings.sourceFileName = "DEFAULT_.DB";
    Load();
    EXPECT_EQ(state.NameList.Count(), 0);

    state.settings.messageSource = MessageSource::kInbox;
    state.settings.sourceFileName = "MESSAGES.DAT";
    WritePacket(MessageFile({Msg("ALL", "JOHN SMITH", "First packet")}));
    Load();
    EXPECT_THAT(List(state.NameList), ElementsAre("ALL", "JOHN SMITH"));
    EXPECT_THAT(List(state.SubjectList), ElementsAre("First packet"));
}

TEST_F(LoaderTest, RunOfZeroBlockHeadersGivesOneSetOfBoxes) {
    TestMessage bad = Msg("ALL");
    bad.blocksField = "0";
    bad.lines.clear();
    WritePacket(MessageFile({Msg("A"), bad, bad, bad, Msg("B")}));
    Load();
    EXPECT_EQ(state.totalCount, 2);
    EXPECT_THAT(ui.Texts(), ElementsAre("Message size error in header.\r\nSkipping this errant message!",
                                        "NumBlocks was 0"));
    EXPECT_EQ(ui.boxes[0].caption, "Larkpost");
    EXPECT_EQ(ui.boxes[0].style, kBoxStop);
    EXPECT_EQ(ui.boxes[1].caption, "");
    EXPECT_EQ(ui.boxes[1].style, kBoxOk);
    EXPECT_THAT(sound.events, ElementsAre(0));
}

TEST_F(LoaderTest, SeparateBadStretchesEachGetTheirBoxes) {
    TestMessage bad = Msg("ALL");
    bad.blocksField = "0";
    bad.lines.clear();
    WritePacket(MessageFile({bad, Msg("A"), bad, Msg("B")}));
    Load();
    EXPECT_EQ(state.totalCount, 2);
    EXPECT_EQ(ui.boxes.size(), 4u);
    EXPECT_THAT(sound.events, ElementsAre(0, 0));
}

struct BadBlocksCase {
    const char* name;
    const char* blocks;
    std::vector<std::string> boxes;
};

void PrintTo(const BadBlocksCase& c, std::ostream* out) { *out << c.name; }

class LoaderBadBlocks : public LoaderTest, public ::testing::WithParamInterface<BadBlocksCase> {};

TEST_P(LoaderBadBlocks, ABlockCountTooLargeOrPastTheEndIsOneBadBlock) {
    const BadBlocksCase& c = GetParam();
    TestMessage bad = Msg("ALL");
    bad.blocksField = c.blocks;
    bad.lines.clear();
    // The messages behind the damaged header are still found.
    WritePacket(MessageFile({Msg("A"), bad, Msg("BEHIND"), Msg("LAST")}));
    Load();  // the progress recorder checks that no position lies past the end
    EXPECT_EQ(ui.Texts(), c.boxes);
    ASSERT_EQ(state.totalCount, 3);
    EXPECT_EQ(state.MessageSelector.ToField(1).substr(0, 6), "BEHIND");
    EXPECT_THAT(List(state.MessageOffsets), ElementsAre("128", "512", "768"));
}

constexpr const char* kSizeError = "Message size error in header.\r\nSkipping this errant message!";

INSTANTIATE_TEST_SUITE_P(
    Blocks, LoaderBadBlocks,
    ::testing::Values(
        BadBlocksCase{"OverTheLimit", "40000", {kSizeError, "NumBlocks was > 32767.\r\nNumBlocks was 40000",
                                                "Seek past EOF"}},
        BadBlocksCase{"FarOverTheLimit", "999999", {kSizeError, "NumBlocks was > 32767.\r\nNumBlocks was 999999",
                                                    "Seek past EOF"}},
        BadBlocksCase{"PastTheEnd", "30000", {kSizeError, "Seek past EOF"}}),
    ::testing::PrintToStringParamName());

TEST_F(LoaderTest, BodyPastTheEndIsReportedAndNothingIsReadBeyondIt) {
    TestMessage cut = Msg("ALL");
    cut.blocksField = "9";
    WritePacket(MessageFile({Msg("A"), cut}));
    Load();
    EXPECT_EQ(state.totalCount, 1);
    EXPECT_THAT(ui.Texts(), ElementsAre("Message size error in header.\r\nSkipping this errant message!",
                                        "Seek past EOF"));
}

TEST_F(LoaderTest, FileCutInsideAHeaderKeepsWhatCameBefore) {
    std::string file = MessageFile({Msg("A"), Msg("B")});
    WritePacket(file + test::HeaderBlock(Msg("C")).substr(0, 100));
    Load();
    EXPECT_EQ(state.totalCount, 2);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(LoaderTest, TrailingPaddingEndsTheScanQuietly) {
    WritePacket(MessageFile({Msg("A")}) + test::Block(' ') + test::Block('\0') + std::string(40, ' '));
    Load();
    EXPECT_EQ(state.totalCount, 1);
    EXPECT_TRUE(ui.boxes.empty());

    // A blank block with mail behind it is damage, not padding.
    WritePacket(MessageFile({Msg("A")}) + test::Block(' ') + test::MessageBytes(Msg("B")));
    Load();
    EXPECT_EQ(state.totalCount, 2);
    EXPECT_EQ(ui.boxes.size(), 2u);
}

TEST_F(LoaderTest, MissingOrTinyFileLoadsNothing) {
    state.packetInfo().messages = "40";
    Load();
    EXPECT_EQ(state.totalCount, 0);
    EXPECT_EQ(state.packetInfo().messages, "0");
    EXPECT_EQ(state.ConferenceSelector.Count(), 0);
    WritePacket(std::string(128, 'B'));
    Load();
    EXPECT_EQ(state.totalCount, 0);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(LoaderTest, ConferenceRunsGetOneEntryEachCountingAllTheirMessages) {
    ParseControlFile(test::ControlDat([] {
                         test::TestControl c;
                         c.conferences = {{"5", "FIVE"}, {"7", "SEVEN"}, {"12", "TWELVE"}};
                         return c;
                     }()),
                     state.packetInfo(), state.ConferenceNumbers, state.ConferenceNames);
    WritePacket(MessageFile({Msg("A", "X", "s", 5), Msg("B", "X", "s", 5), Msg("C", "X", "s", 7),
                             Msg("D", "X", "s", 5), Msg("E", "X", "s", 1), Msg("F", "X", "s", 12)}));
    Load();
    // Conference 1 is not listed: it shows its number, never 12's name. Five
    // comes in two runs and counts the messages of both.
    EXPECT_THAT(List(state.ConferenceSelector),
                ElementsAre("1 : 1", "FIVE - 5 : 3", "SEVEN - 7 : 1", "TWELVE - 12 : 1"));
    // Each start is the header offset of the conference's first run.
    EXPECT_THAT(List(state.ConferenceStarts), ElementsAre("1152", "128", "640", "1408"));
}

TEST_F(LoaderTest, AConferenceRunStartsAtItsFirstIndexedMessage) {
    TestMessage bad = Msg("ALL");
    bad.blocksField = "0";
    bad.lines.clear();
    WritePacket(MessageFile({bad, bad, Msg("A", "X", "s", 3), Msg("B", "X", "s", 4)}));
    Load();
    EXPECT_THAT(List(state.MessageOffsets), ElementsAre("384", "640"));
    EXPECT_THAT(List(state.ConferenceStarts), ElementsAre("384", "640"));
}

TEST_F(LoaderTest, PersonalAndToAllMail) {
    WritePacket(MessageFile({
        Msg("JOHN SMITH"),                   // 0 personal
        Msg("ALL", "X", "For JOHN SMITH"),   // 1 to ALL; the subject does not count
        Msg("john smith"),                   // 2 personal: case does not matter
        Msg("JOHN SMITHERS"),                // 3 neither: not the whole word
        Msg("Dr. John Smith, Esq."),         // 4 personal
        Msg("all  "),                        // 5 to ALL
        Msg("ALLAN"),                        // 6 neither
    }));
    Load();
    EXPECT_EQ(state.personalCount, 3);
    EXPECT_EQ(state.allCount, 2);
    EXPECT_THAT(List(state.PersonalOffsets),
                ElementsAre(state.MessageOffsets.At(0), state.MessageOffsets.At(2), state.MessageOffsets.At(4)));
    EXPECT_THAT(List(state.AllOffsets), ElementsAre(state.MessageOffsets.At(1), state.MessageOffsets.At(5)));
    EXPECT_EQ(state.viewMode, ViewMode::kPersonal);
    EXPECT_EQ(state.settings.currentPosition, 1);
}

TEST_F(LoaderTest, ViewModeFallsBackToAllThenOther) {
    WritePacket(MessageFile({Msg("BOB"), Msg("ALL")}));
    Load();
    EXPECT_EQ(state.viewMode, ViewMode::kAll);
    WritePacket(MessageFile({Msg("BOB")}));
    Load();
    EXPECT_EQ(state.viewMode, ViewMode::kOther);
}

TEST_F(LoaderTest, ProgressEveryTenthMessage) {
    WritePacket(MessageFile(std::vector<TestMessage>(25, Msg("BOB"))));
    Load();
    std::vector<int32_t> distinct;
    for (int32_t c : progress.counts)
        if (distinct.empty() || distinct.back() != c) distinct.push_back(c);
    EXPECT_THAT(distinct, ElementsAre(10, 20, 25));
    EXPECT_EQ(progress.positions.back(), static_cast<int64_t>(dir.Read("WORK/MESSAGES.DAT").size()));
}

TEST_F(LoaderTest, OutboxIsReadFromOutboxDirectory) {
    state.settings.messageSource = MessageSource::kOutbox;
    state.settings.sourceFileName = "LARKBBS.MSG";
    dir.Write("OUTBOX/LARKBBS.MSG", MessageFile({Msg("SYSOP"), Msg("ALL")}));
    Load();
    EXPECT_EQ(state.totalCount, 2);
    EXPECT_EQ(state.viewMode, ViewMode::kAll);
}

TEST_F(LoaderTest, ZeroBytesInNamesReadAsBlanks) {
    std::string bytes = MessageFile({Msg("ALL", "XJOHN SMITH")});
    bytes[128 + 46] = '\0';  // a producer's terminator one byte past the to field
    WritePacket(bytes);
    Load();
    ASSERT_EQ(state.totalCount, 1);
    EXPECT_EQ(state.MessageSelector.Line(0).substr(0, 8), " JOHN > ");
    EXPECT_TRUE(state.NameList.ContainsNoCase(" JOHN SMITH"));
}

}  // namespace
}  // namespace lp
