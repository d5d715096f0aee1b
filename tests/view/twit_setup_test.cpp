#include "view/twit_setup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/settings.h"
#include "platform/load_progress.h"
#include "intake/loader.h"
#include "state/app_state.h"
#include "view/header_panel.h"
#include "support/fake_ports.h"
#include "support/program_directory.h"
#include "support/qwk_writer.h"
#include "support/scripted_ui.h"

namespace lp {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

std::vector<std::string> Entries(const StringList& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.Count(); ++i) entries.emplace_back(list.At(i));
    return entries;
}

test::TestMessage Msg(const std::string& from, const std::string& to, const std::string& subj = "HI") {
    test::TestMessage m;
    m.from = from;
    m.to = to;
    m.subj = subj;
    return m;
}

class TwitSetupTest : public test::ProgramDirectoryTest {
protected:
    void Load(const std::vector<test::TestMessage>& messages) {
        dir.Write("WORK/MESSAGES.DAT", test::MessageFile(messages));
        state.packetInfo().userName = "JOHN SMITH";
        NoProgress progress;
        test::ScriptedUi quiet;
        test::RecordingSound quietSound;
        LoadMessages(state, quiet, quietSound, progress);
    }
    int NameIndex(const TwitSetup& setup, std::string_view name) {
        for (int i = 0; i < setup.names().Count(); ++i)
            if (setup.names().At(i) == name) return i;
        return -1;
    }
    bool TwitFileExists() const {
        auto names = test::NamesIn(dir.path());
        return std::find(names.begin(), names.end(), "lp.twt") != names.end();
    }

    test::ScriptedUi ui;
    test::RecordingSound sound;
};

TEST_F(TwitSetupTest, ListsTheNamesOfTheFirstLoadThatFoundMail) {
    TwitSetup none(state, ui, sound);
    none.SetUp();
    EXPECT_THAT(Entries(none.names()), IsEmpty());  // no load yet

    Load({});  // a load of nothing leaves the list to the next one
    Load({Msg("ALICE", "BOB"), Msg("CAROL", "ALL")});
    Load({Msg("ZED", "YVONNE")});  // a later packet adds nothing
    TwitSetup setup(state, ui, sound);
    setup.SetUp();
    EXPECT_THAT(Entries(setup.names()), ElementsAre("ALICE", "ALL", "BOB", "CAROL"));
    EXPECT_EQ(setup.field(), TwitField::kFrom);
    EXPECT_THAT(sound.events, ElementsAre(29, 29));
    setup.Help();
    ASSERT_EQ(ui.helpShown.size(), 1u);
    ASSERT_EQ(ui.helpShown[0].size(), 5u);
    EXPECT_EQ(ui.helpShown[0][4], "Try to make friends with people instead of using this foul device.");
}

TEST_F(TwitSetupTest, OpeningAndClosingChangesNothing) {
    Load({Msg("ALICE", "BOB")});
    state.lastDatabaseIndex = 2;
    const std::string settingsBefore = EncodeSettings(state.settings);
    TwitSetup setup(state, ui, sound);
    setup.SetUp();
    setup.SetField(TwitField::kTo);
    setup.SelectName(0);
    EXPECT_FALSE(setup.Close());
    EXPECT_FALSE(TwitFileExists());
    EXPECT_EQ(state.lastDatabaseIndex, 2);
    EXPECT_EQ(EncodeSettings(state.settings), settingsBefore);
    EXPECT_EQ(state.hiddenCount, 0);
    EXPECT_EQ(state.totalCount, 1);
    EXPECT_THAT(ui.boxes, IsEmpty());
}

TEST_F(TwitSetupTest, AddEraseAndTheSwitchRewriteTheFile) {
    Load({Msg("ALICE", "BOB"), Msg("CAROL", "ALL")});
    TwitSetup setup(state, ui, sound);
    setup.SetUp();
    setup.SelectName(NameIndex(setup, "ALICE"));
    setup.Add();
    EXPECT_EQ(dir.Read("lp.twt"), "FILTER OFF\r\nF ALICE\r\n");
    setup.SetField(TwitField::kTo);
    setup.SelectName(NameIndex(setup, "BOB"));
    setup.Add();
    setup.SetField(TwitField::kSubject);
    setup.SetSubjectWords("  make money  ");
    setup.Add();
    setup.SetFilterOn(true);
    EXPECT_EQ(dir.Read("lp.twt"), "FILTER ON\r\nF ALICE\r\nT BOB\r\nS make money\r\n");
    EXPECT_THAT(Entries(setup.twits()), ElementsAre("From: ALICE", "To: BOB", "Subject: make money"));
    EXPECT_EQ(setup.twits().GetSelIndex(), 2);  // the one just added

    setup.SelectTwit(1);
    setup.Erase();
    EXPECT_EQ(dir.Read("lp.twt"), "FILTER ON\r\nF ALICE\r\nS make money\r\n");
    EXPECT_THAT(ui.boxes, IsEmpty());
    EXPECT_TRUE(setup.Close());
}

TEST_F(TwitSetupTest, RefusesWhatItCannotAdd) {
    Load({Msg("ALICE", "BOB")});
    TwitSetup setup(state, ui, sound);
    setup.SetUp();
    setup.Add();  // no name picked
    setup.SetField(TwitField::kSubject);
    setup.SetSubjectWords("   ");
    setup.Add();
    setup.Erase();  // no twit picked
    EXPECT_EQ(ui.boxes.size(), 3u);
    EXPECT_FALSE(TwitFileExists());

    setup.SetField(TwitField::kFrom);
    setup.SelectName(NameIndex(setup, "ALICE"));
    setup.Add();
    setup.Add();
    EXPECT_EQ(ui.boxes.back().text, "\r\nThat twit is in the list already!");
    EXPECT_EQ(state.twitFilter.twits.size(), 1u);
}

TEST_F(TwitSetupTest, AFileThatCouldNotBeReadStaysAsItIs) {
    Load({Msg("ALICE", "BOB")});
    state.twitFilter.fileUnread = true;
    TwitSetup setup(state, ui, sound);
    setup.SetUp();
    setup.SelectName(0);
    setup.Add();
    setup.SetFilterOn(true);
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_THAT(state.twitFilter.twits, IsEmpty());
    EXPECT_FALSE(state.twitFilter.on);
    EXPECT_THAT(Entries(setup.twits()), IsEmpty());
    EXPECT_FALSE(setup.Close());
}

TEST_F(TwitSetupTest, FilteringAgainKeepsTheMessageOnShowWhenItStays) {
    // Personal: BOB's and ERIN's messages to JOHN SMITH; ALICE writes to ALL.
    Load({Msg("ALICE", "ALL"), Msg("BOB", "JOHN SMITH"), Msg("CAROL", "ALL"), Msg("ERIN", "JOHN SMITH")});
    ASSERT_EQ(state.viewMode, ViewMode::kPersonal);
    state.settings.currentPosition = 2;  // ERIN
    state.messageOnShow = true;
    const std::string erin(state.PersonalOffsets.At(1));

    state.twitFilter = {{{TwitField::kFrom, "BOB"}}, true};
    FilterAgain(state);
    EXPECT_EQ(state.viewMode, ViewMode::kPersonal);
    EXPECT_EQ(state.personalCount, 1);
    EXPECT_EQ(state.settings.currentPosition, 1);
    EXPECT_EQ(state.PersonalOffsets.At(0), erin);
    EXPECT_EQ(state.hiddenCount, 1);
    // The panel tells the hidden apart; nothing hidden keeps the plain count.
    auto numberText = [this] {
        for (const auto& text : HeaderPanelFor(state, 640).texts)
            if (text.x == 365 && text.y == 4) return text.text;
        return std::string();
    };
    state.settings.header.num = "12     ";
    EXPECT_EQ(numberText(), "12     1 of 1 (1 hidden)");

    // Every personal message hidden: every message, from the first.
    state.twitFilter.twits.push_back({TwitField::kTo, "JOHN SMITH"});
    FilterAgain(state);
    EXPECT_EQ(state.viewMode, ViewMode::kOther);
    EXPECT_EQ(state.settings.currentPosition, 1);
    EXPECT_EQ(state.totalCount, 2);

    state.twitFilter.on = false;
    FilterAgain(state);
    EXPECT_EQ(state.totalCount, 4);
    EXPECT_EQ(state.hiddenCount, 0);
    EXPECT_EQ(state.personalCount, 2);
    EXPECT_EQ(numberText(), "12     1 of 4");
}

}  // namespace
}  // namespace lp
