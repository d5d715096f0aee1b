#include "intake/twit_filter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/text.h"
#include "platform/load_progress.h"
#include "intake/loader.h"
#include "platform/files.h"
#include "state/app_state.h"
#include "support/fake_ports.h"
#include "support/program_directory.h"
#include "support/qwk_writer.h"
#include "support/scripted_ui.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

test::TestMessage Msg(const std::string& from, const std::string& to, const std::string& subj,
                      uint16_t conference = 0) {
    test::TestMessage m;
    m.from = from;
    m.to = to;
    m.subj = subj;
    m.conference = conference;
    return m;
}

template <class List>
std::vector<std::string> Entries(const List& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.Count(); ++i) entries.emplace_back(list.At(i));
    return entries;
}

std::vector<std::string> Entries(const MessageLines& lines) {
    std::vector<std::string> entries;
    for (int i = 0; i < lines.Count(); ++i) entries.push_back(lines.Line(i));
    return entries;
}

std::vector<std::string> Senders(const AppState& state) {
    std::vector<std::string> senders;
    for (int i = 0; i < state.MessageSelector.Count(); ++i)
        senders.push_back(TrimTrailingBlanks(
            state.MessageSelector.Line(i).substr(0, state.MessageSelector.Line(i).find(" > "))));
    return senders;
}

TEST(TwitMatchTest, FromAndToWholeSubjectByWordsNoneByCase) {
    struct Case {
        Twit twit;
        const char* from;
        const char* to;
        const char* subj;
        bool hides;
    };
    const Case cases[] = {
        {{TwitField::kFrom, "alice"}, "ALICE                    ", "BOB", "HI", true},
        {{TwitField::kFrom, "ALICE"}, "ALICE BROWN", "BOB", "HI", false},
        {{TwitField::kFrom, "ALICE"}, "BOB", "ALICE", "HI", false},  // the other field
        {{TwitField::kTo, "Bob"}, "ALICE", "BOB                      ", "HI", true},
        {{TwitField::kTo, "BOB"}, "ALICE", "BOBBY", "HI", false},
        {{TwitField::kSubject, "make money"}, "A", "B", "HOW TO MAKE MONEY FAST   ", true},
        {{TwitField::kSubject, "MAKE MONEY"}, "A", "B", "MONEY TO MAKE", false},
        {{TwitField::kSubject, "MAKE MONEY"}, "MAKE MONEY", "MAKE MONEY", "HI", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.twit.field)) + " " + c.twit.text + " / " + c.from);
        EXPECT_EQ(TwitMatches(c.twit, c.from, c.to, c.subj), c.hides);
        TwitFilter filter{{c.twit}, true};
        EXPECT_EQ(TwitHides(filter, c.from, c.to, c.subj), c.hides);
        filter.on = false;
        EXPECT_FALSE(TwitHides(filter, c.from, c.to, c.subj));
    }
}

class TwitFileTest : public test::ProgramDirectoryTest {
protected:
    test::ScriptedUi ui;
};

TEST_F(TwitFileTest, NoFileIsAnEmptyListThatIsOff) {
    TwitFilter filter{{{TwitField::kFrom, "STALE"}}, true};
    ReadTwitFile(dir.path(), filter, ui);
    EXPECT_THAT(filter.twits, IsEmpty());
    EXPECT_FALSE(filter.on);
    EXPECT_FALSE(filter.fileUnread);
    EXPECT_THAT(ui.boxes, IsEmpty());
    EXPECT_THAT(test::NamesIn(dir.path()), ::testing::Not(::testing::Contains("lp.twt")));
}

TEST_F(TwitFileTest, ReadsWhatItWritesAndAnyLineEnd) {
    const TwitFilter written{
        {{TwitField::kFrom, "ALICE"}, {TwitField::kTo, "BOB"}, {TwitField::kSubject, "MAKE MONEY"}}, true};
    ASSERT_TRUE(WriteTwitFile(dir.path(), written).ok);
    EXPECT_EQ(dir.Read("lp.twt"), "FILTER ON\r\nF ALICE\r\nT BOB\r\nS MAKE MONEY\r\n");
    TwitFilter read;
    ReadTwitFile(dir.path(), read, ui);
    EXPECT_EQ(read.twits, written.twits);
    EXPECT_TRUE(read.on);

    // A file edited by hand: LF ends, an unknown line, a repeat, a long text.
    dir.Write("lp.twt", "FILTER OFF\nX WHAT\nF CAROL\nf lower\nF CAROL\nS " + std::string(40, 'Z') + "\n");
    ReadTwitFile(dir.path(), read, ui);
    EXPECT_FALSE(read.on);
    EXPECT_EQ(read.twits,
              (std::vector<Twit>{{TwitField::kFrom, "CAROL"}, {TwitField::kSubject, std::string(25, 'Z')}}));
    EXPECT_THAT(ui.boxes, IsEmpty());
}

TEST_F(TwitFileTest, AFileThatCannotBeReadIsNeverRewritten) {
    const std::string huge = "FILTER ON\r\n" + std::string(1024 * 1024, 'F');
    dir.Write("lp.twt", huge);
    TwitFilter filter;
    ReadTwitFile(dir.path(), filter, ui);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_THAT(ui.boxes[0].text, ::testing::HasSubstr("lp.twt"));
    EXPECT_TRUE(filter.fileUnread);
    EXPECT_FALSE(filter.on);
    filter.twits.push_back({TwitField::kFrom, "ALICE"});
    EXPECT_FALSE(WriteTwitFile(dir.path(), filter).ok);
    EXPECT_EQ(dir.Read("lp.twt"), huge);
}

class TwitLoadTest : public test::ProgramDirectoryTest {
protected:
    // ALICE's two messages, a subject twit's message and the rest, over
    // conferences 0, 5 and 0 again.
    void Load(AppState& into) {
        dir.Write("WORK/MESSAGES.DAT",
                  test::MessageFile({Msg("ALICE", "BOB", "HELLO"), Msg("CAROL", "ALL", "NEWS"),
                                     Msg("ALICE", "ALL", "AGAIN", 5), Msg("DAVE", "JOHN SMITH", "MAKE MONEY FAST", 5),
                                     Msg("ERIN", "JOHN SMITH", "LUNCH", 5), Msg("FRANK", "ALL", "BYE")}));
        into.programDirectory = dir.path();
        SetPathDefaults(into.paths(), dir.path());
        into.packetInfo().userName = "JOHN SMITH";
        NoProgress progress;
        test::ScriptedUi quiet;
        test::RecordingSound sound;
        LoadMessages(into, quiet, sound, progress);
    }
    static void ExpectSameLists(const AppState& a, const AppState& b) {
        EXPECT_EQ(Entries(a.MessageSelector), Entries(b.MessageSelector));
        EXPECT_EQ(Entries(a.MessageOffsets), Entries(b.MessageOffsets));
        EXPECT_EQ(Entries(a.ConferenceSelector), Entries(b.ConferenceSelector));
        EXPECT_EQ(Entries(a.ConferenceStarts), Entries(b.ConferenceStarts));
        EXPECT_EQ(Entries(a.PersonalOffsets), Entries(b.PersonalOffsets));
        EXPECT_EQ(Entries(a.AllOffsets), Entries(b.AllOffsets));
        EXPECT_EQ(a.totalCount, b.totalCount);
        EXPECT_EQ(a.hiddenCount, b.hiddenCount);
    }
};

TEST_F(TwitLoadTest, HiddenMessagesLeaveEveryListInStep) {
    AppState whole;
    Load(whole);
    state.twitFilter = {{{TwitField::kFrom, "alice"}, {TwitField::kSubject, "money"}}, true};
    Load(state);

    EXPECT_THAT(Senders(state), ElementsAre("CAROL", "ERIN", "FRANK"));
    EXPECT_EQ(state.totalCount, 3);
    EXPECT_EQ(state.hiddenCount, 3);
    // Each line keeps its own message's offset: the second, fifth and sixth.
    EXPECT_EQ(Entries(state.MessageOffsets), (std::vector<std::string>{std::string(whole.MessageOffsets.At(1)),
                                                                       std::string(whole.MessageOffsets.At(4)),
                                                                       std::string(whole.MessageOffsets.At(5))}));
    // Conference 0 starts at CAROL now and counts its runs CAROL and FRANK; 5 is ERIN.
    EXPECT_THAT(Entries(state.ConferenceSelector), ElementsAre("0 : 2", "5 : 1"));
    EXPECT_EQ(Entries(state.ConferenceStarts), (std::vector<std::string>{std::string(whole.MessageOffsets.At(1)),
                                                                         std::string(whole.MessageOffsets.At(4))}));
    EXPECT_EQ(Entries(state.PersonalOffsets), (std::vector<std::string>{std::string(whole.MessageOffsets.At(4))}));
    EXPECT_EQ(state.personalCount, 1);
    EXPECT_EQ(state.allCount, 2);
    // Hidden, not forgotten: the names are all there, the packet counts six.
    EXPECT_TRUE(state.NameList.ContainsNoCase("ALICE"));
    EXPECT_EQ(state.packetInfo().messages, "6");

    state.twitFilter.on = false;
    ApplyTwitFilter(state);
    BuildPersonalLists(state);
    ExpectSameLists(state, whole);

    // On again, without reading the file: the same as the filtered load.
    state.twitFilter.on = true;
    ApplyTwitFilter(state);
    EXPECT_THAT(Senders(state), ElementsAre("CAROL", "ERIN", "FRANK"));
    EXPECT_THAT(Entries(state.ConferenceSelector), ElementsAre("0 : 2", "5 : 1"));
}

TEST_F(TwitLoadTest, AListThatIsOffOrMatchesNothingChangesNothing) {
    AppState whole;
    Load(whole);
    state.twitFilter = {{{TwitField::kFrom, "ALICE"}}, false};
    Load(state);
    ExpectSameLists(state, whole);
    state.twitFilter = {{{TwitField::kTo, "NOBODY"}}, true};
    ApplyTwitFilter(state);
    ExpectSameLists(state, whole);
    EXPECT_FALSE(state.scanned.partial);
}

TEST_F(TwitLoadTest, EveryMessageHiddenLeavesNothingToShow) {
    state.twitFilter = {{{TwitField::kSubject, " "}}, true};  // every padded subject holds a blank
    Load(state);
    EXPECT_EQ(state.totalCount, 0);
    EXPECT_EQ(state.hiddenCount, 6);
    EXPECT_EQ(state.MessageSelector.Count(), 0);
    EXPECT_EQ(state.ConferenceSelector.Count(), 0);
    EXPECT_EQ(state.viewMode, ViewMode::kOther);
    // The names come from the load that indexed the mail, hidden or not.
    EXPECT_FALSE(state.buildNameLists);
}

}  // namespace
}  // namespace lp
