#include "databases/find_in_messages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/packet_info.h"
#include "intake/loader.h"
#include "platform/load_progress.h"
#include "state/app_state.h"
#include "support/fake_ports.h"
#include "support/program_directory.h"
#include "support/qwk_writer.h"
#include "support/scripted_ui.h"
#include "support/today_packet.h"

namespace lp {
namespace {

using ::testing::ElementsAre;

class NoProgress : public LoadProgress {
public:
    void Show(int32_t, int64_t, int64_t) override {}
};

test::TestMessage Message(const std::string& subject, std::vector<std::string> lines) {
    test::TestMessage m;
    m.from = "JOHN SMITH";
    m.to = "ALL";
    m.subj = subject;
    m.lines = std::move(lines);
    return m;
}

class FindInMessagesTest : public test::ProgramDirectoryTest {
protected:
    void Load(const std::string& messages) {
        dir.Write("WORK/MESSAGES.DAT", messages);
        SelectSource(state, MessageSource::kInbox, "MESSAGES.DAT");
        test::ScriptedUi ui;
        test::RecordingSound sound;
        NoProgress progress;
        LoadMessages(state, ui, sound, progress);
    }

    // Each found message as "file offset line column length | text".
    static std::vector<std::string> Rows(const FindOutcome& outcome) {
        std::vector<std::string> rows;
        for (const FoundMessage& f : outcome.found)
            rows.push_back((f.database.empty() ? std::string("source") : f.database) + " " + std::to_string(f.offset) +
                           " " + std::to_string(f.hit.line) + " " + std::to_string(f.hit.column) + " " +
                           std::to_string(f.hit.length) + " | " + f.Line());
        return rows;
    }
};

TEST_F(FindInMessagesTest, FindsTheTextWhereTheWindowShowsIt) {
    Load(test::MessageFile({
        Message("Gear", {"Hello.", "My new MODEM works."}),     // 128: body line 1
        Message("Modems", {"nothing here"}),                    // 384: the subject
        Message("Other", {"no such word"}),                     // 640
        Message("Long", {std::string(260, 'x') + " modem"}),    // past the cells a line shows
        Message("Caf\x82", {"Le caf\x90 est pr\x88t modem."}),  // CP437 letters
    }));
    ASSERT_EQ(state.MessageOffsets.Count(), 5);

    FindQuery query{"modem"};
    EXPECT_THAT(Rows(FindInMessages(state, query)),
                ElementsAre("source 128 1 7 5 | My new MODEM works.", "source 384 -1 0 5 | Modems",
                            "source 1408 0 17 5 | Le cafÉ est prêt modem."));
    query.matchCase = true;
    EXPECT_THAT(Rows(FindInMessages(state, query)), ElementsAre("source 1408 0 17 5 | Le cafÉ est prêt modem."));
    // A body that holds it goes before the header's fields.
    query = {"CAFÉ"};
    EXPECT_THAT(Rows(FindInMessages(state, query)), ElementsAre("source 1408 0 3 4 | Le cafÉ est prêt modem."));
    query = {"caf\xC3\xA9 "};
    EXPECT_THAT(Rows(FindInMessages(state, query)), ElementsAre("source 1408 0 3 5 | Le cafÉ est prêt modem."));
    query = {"JOHN"};
    EXPECT_EQ(FindInMessages(state, query).found.at(0).hit.line, -1);  // the sender
    query = {"mode", false, true};  // whole words: no "modem" is one
    EXPECT_TRUE(FindInMessages(state, query).found.empty());
}

// Today's packets: the long texts of HEADERS.DAT and UTF-8 bodies.
TEST_F(FindInMessagesTest, FindsTheLongFieldsAndUtf8BodiesOfTodaysPackets) {
    test::TodayOptions options;
    options.count = 60;
    options.utf8Share = 1;
    const test::TodayPacket packet = test::MakeTodayPacket(options);
    ASSERT_TRUE(test::WriteTodayPacket(dir.File("WORK"), packet));
    ReadControlFile(dir.File("WORK"), state.packetInfo(), state.ConferenceNumbers, state.ConferenceNames);
    SelectSource(state, MessageSource::kInbox, "MESSAGES.DAT");
    test::ScriptedUi ui;
    test::RecordingSound sound;
    NoProgress progress;
    LoadMessages(state, ui, sound, progress);

    const test::TodayMessage& message = packet.messages.at(7);
    ASSERT_GT(message.subject.size(), 25u);
    // The end of the long subject, past the 25 bytes the header holds.
    const std::string tail = message.subject.substr(message.subject.size() - 12);
    FindQuery query{tail};
    FindOutcome outcome = FindInMessages(state, query);
    ASSERT_FALSE(outcome.found.empty());
    bool found = false;
    for (const FoundMessage& f : outcome.found)
        if (f.offset == message.headerOffset) {
            found = true;
            EXPECT_EQ(f.hit.line, -1);
            EXPECT_EQ(f.Line(), message.subject);
        }
    EXPECT_TRUE(found);
}

TEST_F(FindInMessagesTest, SearchesEveryDatabaseAndNamesTheOnesItCannotRead) {
    Load(test::MessageFile({Message("One", {"a modem here"})}));
    dir.Write("MAIL.DB", test::MessageFile({Message("Saved", {"the old modem"}), Message("Two", {"none"})}));
    // A damaged header behind a good message.
    dir.Write("BROKEN.DB", test::MessageFile({Message("First", {"modem again"})}) + std::string(128, 'X') +
                               test::MessageFile({Message("Lost", {"modem lost"})}));
    for (const char* name : {"mail", "broken", "gone", "INBOX", "OUTBOX"}) state.DatabaseSelector.Add(name);

    FindQuery query{"MODEM"};
    EXPECT_THAT(Rows(FindInMessages(state, query)), ElementsAre("source 128 0 2 5 | a modem here"));
    query.everyDatabase = true;
    const FindOutcome outcome = FindInMessages(state, query);
    EXPECT_THAT(Rows(outcome), ElementsAre("source 128 0 2 5 | a modem here", "broken 128 0 0 5 | modem again",
                                           "mail 128 0 8 5 | the old modem"));
    EXPECT_THAT(outcome.unreadable,
                ElementsAre("Database broken: no message can be read from offset 384 on",
                            "Database gone: cannot read " + dir.File("GONE.DB")));
    EXPECT_FALSE(outcome.cancelled);
}

TEST_F(FindInMessagesTest, ACancelStopsWithNothingFound) {
    Load(test::MessageFile({Message("One", {"a modem here"})}));
    dir.Write("MAIL.DB", test::MessageFile({Message("Saved", {"the old modem"})}));
    state.DatabaseSelector.Add("mail");
    struct StopsSecond : FindProgress {
        bool Go(int64_t, int64_t) override { return ++calls < 2; }
        int calls = 0;
    } progress;
    const FindOutcome outcome = FindInMessages(state, {"modem", false, false, true}, &progress);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_TRUE(outcome.found.empty());
}

}  // namespace
}  // namespace lp
