// The Message List's rows without the window: what each column shows, the
// sort, the thread view and its keys, following the main window, Enter,
// and the search results mode; files that change or go under the list.
#include "view/message_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "intake/loader.h"
#include "intake/twit_filter.h"
#include "platform/load_progress.h"
#include "platform/text_buffer.h"
#include "formats/packet_info.h"
#include "formats/text.h"
#include "support/fake_ports.h"
#include "support/program_directory.h"
#include "support/quiet_views.h"
#include "support/qwk_writer.h"
#include "support/scripted_ui.h"
#include "tables/sound_events.h"
#include "view/message_list_place.h"
#include "view/navigation.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class NoProgress : public LoadProgress {
public:
    void Open() override {}
    void Show(int32_t, int64_t, int64_t) override {}
};

test::TestMessage Msg(std::string num, std::string from, std::string to, std::string subj, std::string ref = "",
                      uint16_t conference = 0) {
    test::TestMessage m;
    m.num = std::move(num);
    m.from = std::move(from);
    m.to = std::move(to);
    m.subj = std::move(subj);
    m.ref = std::move(ref);
    m.conference = conference;
    m.lines = {"Body of " + m.from + "."};
    return m;
}

class MessageListTest : public test::ProgramDirectoryTest {
protected:
    void Load(std::vector<test::TestMessage> messages, const std::string& headersDat = "") {
        dir.Write("WORK/MESSAGES.DAT", test::MessageFile(messages));
        if (!headersDat.empty()) dir.Write("WORK/HEADERS.DAT", headersDat);
        test::TestControl control;
        control.conferences = {{"0", "Main Board"}, {"7", "Programming"}};
        dir.Write("WORK/CONTROL.DAT", test::ControlDat(control));
        state.packetInfo().userName = "JOHN SMITH";
        NoProgress progress;
        test::ScriptedUi quiet;
        ReadControlFile(dir.File("WORK"), state.packetInfo(), state.ConferenceNumbers, state.ConferenceNames);
        LoadMessages(state, quiet, sound, progress);
        sound.events.clear();
    }

    // The column's text in every row, as drawn.
    std::vector<std::string> Column(MessageList& list, ListColumn column) {
        std::vector<std::string> texts;
        for (int row = 0; row < list.RowCount(); ++row) {
            const ListedRow& shown = list.Row(row);
            switch (column) {
                case ListColumn::kStatus: texts.push_back(StatusLetters(shown)); break;
                case ListColumn::kNumber: texts.push_back(shown.number); break;
                case ListColumn::kDate: texts.push_back(shown.date); break;
                case ListColumn::kFrom: texts.push_back(shown.from.text); break;
                case ListColumn::kTo: texts.push_back(shown.to.text); break;
                case ListColumn::kSubject: texts.push_back(shown.subject.text); break;
                case ListColumn::kConference: texts.push_back(shown.conference); break;
                case ListColumn::kLine: texts.push_back(shown.line); break;
            }
        }
        return texts;
    }
    std::vector<std::string> Froms(MessageList& list) { return Column(list, ListColumn::kFrom); }
    // Each row's sender, in by two blanks a level of the thread view, with
    // "+" before a message whose replies are folded away.
    std::vector<std::string> Tree(MessageList& list) {
        std::vector<std::string> rows;
        for (int row = 0; row < list.RowCount(); ++row) {
            const ThreadShape shape = list.ShapeOf(row);
            rows.push_back(std::string(shape.depth * 2, ' ') + (shape.collapsed ? "+" : "") + list.Row(row).from.text);
        }
        return rows;
    }

    TextBuffer edit;
    test::ScriptedUi ui;
    test::RecordingSound sound;
    test::QuietReadingView view;
    Reading r{state, edit, ui, sound, view};
};

// Five messages: two personal (2, 4), two to ALL (1, 5), one to BOB; a
// private one read (3), one private unread (4), one public read (5).
std::vector<test::TestMessage> Mixed() {
    std::vector<test::TestMessage> m = {
        Msg("11", "ANNE", "ALL", "Welcome"),
        Msg("12", "BERT", "JOHN SMITH", "About you"),
        Msg("13", "CARL", "BOB", "Private note"),
        Msg("14", "DORA", "JOHN SMITH", "Hello John", "", 7),
        Msg("15", "EVE", "ALL", "News of the week", "", 7),
    };
    m[0].date = "12-31-99", m[0].time = "23:59";
    m[1].date = "01-02-24", m[1].time = "08:00";
    m[2].date = "01-01-24", m[2].time = "09:30";
    m[3].date = "01-02-24", m[3].time = "07:15";
    m[4].date = "06-15-95", m[4].time = "12:00";
    m[2].status = '*';
    m[3].status = '+';
    m[4].status = '-';
    return m;
}

TEST_F(MessageListTest, RowsAreTheViewModesMessagesWithTheirHeaderTexts) {
    Load(Mixed());
    state.viewMode = ViewMode::kOther;
    MessageList list(r);
    list.SetThreads(false);
    ASSERT_EQ(list.RowCount(), 5);
    EXPECT_THAT(Column(list, ListColumn::kStatus), ElementsAre("   A", "  Y ", "PR  ", "P Y ", " R A"));
    EXPECT_THAT(Column(list, ListColumn::kNumber), ElementsAre("11", "12", "13", "14", "15"));
    EXPECT_THAT(Column(list, ListColumn::kDate),
                ElementsAre("12-31-99 23:59", "01-02-24 08:00", "01-01-24 09:30", "01-02-24 07:15", "06-15-95 12:00"));
    EXPECT_THAT(Froms(list), ElementsAre("ANNE", "BERT", "CARL", "DORA", "EVE"));
    EXPECT_THAT(Column(list, ListColumn::kTo), ElementsAre("ALL", "JOHN SMITH", "BOB", "JOHN SMITH", "ALL"));
    EXPECT_THAT(Column(list, ListColumn::kConference), ElementsAre("Main Board - 0", "Main Board - 0", "Main Board - 0",
                                                                   "Programming - 7", "Programming - 7"));
    EXPECT_EQ(StatusWordsOf(list.Row(3)), "Private, Unread, to you");
    EXPECT_EQ(list.Summary(), "5 messages");

    // The other view modes list their own messages.
    state.viewMode = ViewMode::kPersonal;
    EXPECT_EQ(list.Refresh(), MessageList::Change::kRows);
    EXPECT_THAT(Froms(list), ElementsAre("BERT", "DORA"));
    EXPECT_EQ(list.Summary(), "2 personal messages");
    state.viewMode = ViewMode::kAll;
    EXPECT_EQ(list.Refresh(), MessageList::Change::kRows);
    EXPECT_THAT(Froms(list), ElementsAre("ANNE", "EVE"));
    EXPECT_EQ(list.Refresh(), MessageList::Change::kNone);
}

TEST_F(MessageListTest, TheTwitFiltersHiddenMessagesAreNotListed) {
    Load(Mixed());
    state.viewMode = ViewMode::kOther;
    state.twitFilter = {{{TwitField::kFrom, "CARL"}, {TwitField::kSubject, "week"}}, true};
    ApplyTwitFilter(state);
    MessageList list(r);
    EXPECT_THAT(Froms(list), ElementsAre("ANNE", "BERT", "DORA"));
    EXPECT_EQ(list.Summary(), "3 messages (2 hidden)");
}

TEST_F(MessageListTest, SortsByEachColumnEitherWayAndKeepsFileOrderAmongEquals) {
    Load(Mixed());
    state.viewMode = ViewMode::kOther;
    MessageList list(r);
    list.SetThreads(false);
    struct Case {
        ListColumn column;
        bool descending;
        std::vector<std::string> froms;
    } cases[] = {
        {ListColumn::kNumber, true, {"EVE", "DORA", "CARL", "BERT", "ANNE"}},
        // 1995, 1999, then 2024 by day and time.
        {ListColumn::kDate, false, {"EVE", "ANNE", "CARL", "DORA", "BERT"}},
        {ListColumn::kFrom, true, {"EVE", "DORA", "CARL", "BERT", "ANNE"}},
        {ListColumn::kTo, false, {"ANNE", "EVE", "CARL", "BERT", "DORA"}},
        {ListColumn::kSubject, false, {"BERT", "DORA", "EVE", "CARL", "ANNE"}},
        {ListColumn::kConference, true, {"DORA", "EVE", "ANNE", "BERT", "CARL"}},
        // Private first, then read, to you, to ALL.
        {ListColumn::kStatus, true, {"CARL", "DORA", "EVE", "BERT", "ANNE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ListColumnTitle(c.column));
        list.SortBy(c.column, c.descending);
        EXPECT_THAT(Froms(list), ::testing::ElementsAreArray(c.froms));
    }
    list.SortBy(std::nullopt);
    EXPECT_THAT(Froms(list), ElementsAre("ANNE", "BERT", "CARL", "DORA", "EVE"));
}

// ANNE opens a thread; BERT and DORA answer her, CARL answers BERT; EVE's
// reference names no message of its conference.
std::vector<test::TestMessage> Thread() {
    return {Msg("1", "ANNE", "ALL", "Start"), Msg("2", "BERT", "ANNE", "Re: Start", "1"),
            Msg("3", "CARL", "BERT", "Re: Start", "2"), Msg("4", "DORA", "ANNE", "Re: Start", "1"),
            Msg("5", "EVE", "ALL", "Alone", "99")};
}

TEST_F(MessageListTest, TheThreadViewPutsRepliesUnderWhatTheyAnswerAndFoldsThemByKey) {
    Load(Thread());
    state.viewMode = ViewMode::kOther;
    MessageList list(r);
    ASSERT_TRUE(list.threads());
    EXPECT_THAT(Tree(list), ElementsAre("ANNE", "  BERT", "    CARL", "  DORA", "EVE"));

    // Left on a message with replies folds them; Left again goes up.
    EXPECT_EQ(list.Left(1), 1);
    EXPECT_THAT(Tree(list), ElementsAre("ANNE", "  +BERT", "  DORA", "EVE"));
    EXPECT_EQ(list.Left(1), 0);
    // Right opens folded replies, then enters them.
    EXPECT_EQ(list.Right(1), 1);
    EXPECT_THAT(Tree(list), ElementsAre("ANNE", "  BERT", "    CARL", "  DORA", "EVE"));
    EXPECT_EQ(list.Right(1), 2);
    EXPECT_EQ(list.Right(2), 2);  // CARL has no replies
    // "-" on a reply without replies folds the thread it stands in; "+" opens.
    EXPECT_EQ(list.Collapse(3), 0);
    EXPECT_THAT(Tree(list), ElementsAre("+ANNE", "EVE"));
    EXPECT_EQ(list.Expand(0), 0);
    EXPECT_EQ(list.RowCount(), 5);

    // Sorted, the threads go in that order and so do the replies under each.
    list.SortBy(ListColumn::kFrom, true);
    EXPECT_THAT(Tree(list), ElementsAre("EVE", "ANNE", "  DORA", "  BERT", "    CARL"));

    list.SetThreads(false);
    EXPECT_THAT(Tree(list), ElementsAre("EVE", "DORA", "CARL", "BERT", "ANNE"));
    EXPECT_EQ(list.Left(2), 2);  // the keys do nothing in the flat view
}

TEST_F(MessageListTest, RepliesToMessagesOutsideTheModesListStandAlone) {
    std::vector<test::TestMessage> messages = Thread();
    messages[2].to = "JOHN SMITH";  // CARL answers BERT, who is not personal mail
    messages[3].to = "JOHN SMITH";
    Load(messages);
    ASSERT_EQ(state.viewMode, ViewMode::kPersonal);
    MessageList list(r);
    EXPECT_THAT(Tree(list), ElementsAre("CARL", "DORA"));
}

TEST_F(MessageListTest, TheRowOfTheMessageOnShowFollowsAndOpensItsFoldedThread) {
    Load(Thread());
    state.viewMode = ViewMode::kOther;
    MessageList list(r);
    EXPECT_EQ(list.RowOfMessageOnShow(), -1);  // nothing on show yet
    state.settings.currentPosition = 3;
    ShowMessage(r);
    EXPECT_EQ(list.RowOfMessageOnShow(), 2);
    list.Collapse(0);
    EXPECT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.RowOfMessageOnShow(), 2);
    EXPECT_THAT(Tree(list), ElementsAre("ANNE", "  BERT", "    CARL", "  DORA", "EVE"));
    list.SortBy(ListColumn::kNumber, true);
    EXPECT_EQ(list.RowOfMessageOnShow(), 4);  // EVE, ANNE, DORA, BERT, CARL
}

TEST_F(MessageListTest, EnterShowsTheRowsMessageAsTheSelectorDoesWithItsSounds) {
    Load(Mixed());
    state.viewMode = ViewMode::kOther;
    state.settings.currentPosition = 1;
    ShowMessage(r);
    sound.events.clear();

    // The selector's pick of DORA (conference 7), for comparison.
    state.MessageSelector.SetSelIndex(3);
    GoToMessage(r);
    const std::vector<int> selectorSounds = sound.events;
    ASSERT_THAT(selectorSounds, ElementsAre(sound::kMessageToYou));
    state.settings.currentPosition = 1;
    ShowMessage(r);
    sound.events.clear();

    MessageList list(r);
    list.SetThreads(false);
    list.SortBy(ListColumn::kFrom, true);  // EVE, DORA, ...
    ASSERT_TRUE(list.Activate(1));
    EXPECT_EQ(TrimTrailingBlanks(state.header().from), "DORA");
    EXPECT_EQ(edit.Text(), "Body of DORA.\r\n");
    EXPECT_EQ(state.MessageSelector.GetSelIndex(), 3);
    EXPECT_EQ(sound.events, selectorSounds);
    EXPECT_EQ(list.RowOfMessageOnShow(), 1);

    // In the personal view the message is shown there, where Next goes on.
    state.viewMode = ViewMode::kPersonal;
    ASSERT_EQ(list.Refresh(), MessageList::Change::kRows);
    ASSERT_THAT(Froms(list), ElementsAre("DORA", "BERT"));  // still by sender, backwards
    ASSERT_TRUE(list.Activate(0));
    EXPECT_EQ(state.viewMode, ViewMode::kPersonal);
    EXPECT_EQ(state.settings.currentPosition, 2);
    EXPECT_EQ(TrimTrailingBlanks(state.header().from), "DORA");

    // Rows made for another mode show nothing until they are made again.
    state.viewMode = ViewMode::kAll;
    EXPECT_FALSE(list.Activate(0));
    EXPECT_EQ(TrimTrailingBlanks(state.header().from), "DORA");
    EXPECT_FALSE(list.Activate(99));
}

TEST_F(MessageListTest, WithoutAPacketTheListIsEmpty) {
    MessageList list(r);
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(list.Summary(), "0 personal messages");
    EXPECT_EQ(list.RowOfMessageOnShow(), -1);
    EXPECT_FALSE(list.Activate(0));
    EXPECT_FALSE(list.Row(0).readable);
    list.SortBy(ListColumn::kSubject);
    EXPECT_EQ(list.Left(0), 0);
    EXPECT_EQ(list.Refresh(), MessageList::Change::kNone);
}

TEST_F(MessageListTest, RowsOfAFileChangedOrGoneUnderTheListSaySoAndNothingElse) {
    Load(Mixed());
    state.viewMode = ViewMode::kOther;
    MessageList list(r);
    ASSERT_EQ(list.Row(4).from.text, "EVE");
    // Cut behind the second message.
    const std::string path = dir.File("WORK/MESSAGES.DAT");
    std::filesystem::resize_file(path, 128 + 2 * 256);
    EXPECT_EQ(list.Refresh(), MessageList::Change::kRedraw);
    EXPECT_EQ(list.Row(1).from.text, "BERT");
    for (int row : {2, 3, 4}) {
        SCOPED_TRACE(row);
        const ListedRow& gone = list.Row(row);
        EXPECT_FALSE(gone.readable);
        EXPECT_EQ(gone.subject.text, "(cannot be read: the message file has changed since it was loaded)");
        EXPECT_EQ(gone.from.text, "");
        EXPECT_EQ(StatusLetters(gone), "");
    }
    list.SortBy(ListColumn::kFrom);  // the unreadable rows sort first
    EXPECT_THAT(Froms(list), ElementsAre("", "", "", "ANNE", "BERT"));

    std::filesystem::remove(path);
    EXPECT_EQ(list.Refresh(), MessageList::Change::kRows);
    for (int row = 0; row < list.RowCount(); ++row) EXPECT_FALSE(list.Row(row).readable);
    list.SortBy(ListColumn::kDate);
    EXPECT_EQ(list.RowCount(), 5);
}

TEST_F(MessageListTest, TodaysPacketsShowTheirLongTextsAndTheWritersZone) {
    const std::string longSubject =
        "A subject far longer than the twenty-five bytes of a header " + std::string(2000, 'x');
    std::vector<test::TestMessage> messages = {Msg("1", "ANNE", "ALL", longSubject),
                                               Msg("2", "Bj\x94rn Bj\x94rnsson", "ALL", "Short")};
    Load(messages, "[80]\nSubject: " + longSubject +
                       "\nWhenWritten: 20240102080000-0500  41e0\n"
                       "[180]\nUtf8: yes\nSender: Bj\xC3\xB6rn Bj\xC3\xB6rnsson\n");
    state.viewMode = ViewMode::kOther;
    MessageList list(r);
    const ListedRow& first = list.Row(0);
    EXPECT_EQ(first.subject.text, longSubject.substr(0, 1024));  // a long field keeps 1,024 bytes
    EXPECT_EQ(first.date, "07-03-95 13:05 -0500");
    const ListedRow& second = list.Row(1);
    EXPECT_TRUE(second.from.utf8);
    EXPECT_EQ(second.from.text, "Bj\xC3\xB6rn Bj\xC3\xB6rnsson");
    EXPECT_EQ(second.date, "07-03-95 13:05");
    list.SortBy(ListColumn::kFrom, true);
    EXPECT_THAT(Froms(list), ElementsAre("Bj\xC3\xB6rn Bj\xC3\xB6rnsson", "ANNE"));
}

TEST_F(MessageListTest, ResultsListTheirRowsFromEachFileAndEnterCallsTheHook) {
    Load(Mixed());
    state.viewMode = ViewMode::kOther;
    // A database beside the packet, with a message of its own.
    dir.Write("MY_MAIL.DB", test::MessageFile({Msg("77", "ZACK", "JOHN SMITH", "Saved", "", 7)}));
    const std::string work = dir.File("WORK/MESSAGES.DAT");
    const std::vector<ListedResult> results = {
        {work, 128 + 3 * 256, "Body of DORA."},
        {dir.File("MY_MAIL.DB"), 128, "Body of ZACK."},
        {work, 128 + 1 * 256, "Body of BERT."},
        {work, 130, "Not at a header"},
        {dir.File("GONE.DB"), 128, "A file that is not there"},
    };
    MessageList list(r);
    std::vector<std::string> opened;
    list.openResult = [&](const ListedResult& result) { opened.push_back(result.line); };
    list.ShowResults(results);
    EXPECT_EQ(list.mode(), MessageList::Mode::kResults);
    EXPECT_EQ(list.ColumnCount(), kResultColumns);
    EXPECT_FALSE(list.threads());
    EXPECT_THAT(Froms(list), ElementsAre("DORA", "ZACK", "BERT", "", ""));
    EXPECT_THAT(Column(list, ListColumn::kLine), ElementsAre("Body of DORA.", "Body of ZACK.", "Body of BERT.",
                                                             "Not at a header", "A file that is not there"));
    // A database's conference has no name here.
    EXPECT_THAT(Column(list, ListColumn::kConference), ElementsAre("Programming - 7", "7", "Main Board - 0", "", ""));
    EXPECT_EQ(list.Summary(), "5 messages found");

    list.SortBy(ListColumn::kLine, true);
    EXPECT_THAT(Froms(list), ElementsAre("", "ZACK", "DORA", "BERT", ""));
    ASSERT_TRUE(list.Activate(2));
    EXPECT_THAT(opened, ElementsAre("Body of DORA."));
    EXPECT_THAT(sound.events, IsEmpty());  // the hook's own business

    // The row of the message on show, when it is one of the results.
    state.settings.currentPosition = 2;
    ShowMessage(r);
    EXPECT_EQ(list.RowOfMessageOnShow(), 3);
    // A load leaves the results; going back shows the messages again.
    list.Reload();
    EXPECT_EQ(list.RowCount(), 5);
    list.ShowMessages();
    EXPECT_EQ(list.mode(), MessageList::Mode::kMessages);
    EXPECT_EQ(list.RowCount(), 5);
    EXPECT_EQ(list.Row(0).line, "");
}

TEST_F(MessageListTest, ThePlaceIsKeptInLpLstAndADamagedFileIsNoPlace) {
    EXPECT_FALSE(ReadListPlace(dir.path()));
    ASSERT_TRUE(WriteListPlace(dir.path(), {-20, 40, 800, 500, false}).ok);
    EXPECT_EQ(dir.Read("lp.lst"), "-20 40 800 500\r\nthreads 0\r\n");
    EXPECT_EQ(ReadListPlace(dir.path()), (ListPlace{-20, 40, 800, 500, false}));
    for (const char* damaged :
         {"", "10 20 30\r\n", "10 20 x 400\r\n", "0 0 50 400\r\n", "0 0 400 99999\r\n", "1 2 300 400 5\r\n"}) {
        SCOPED_TRACE(damaged);
        dir.Write("lp.lst", damaged);
        EXPECT_FALSE(ReadListPlace(dir.path()));
    }
    dir.Write("LP.LST", "1 2 300 400\nthreads 1\n");
    std::filesystem::remove(dir.File("lp.lst"));
    EXPECT_EQ(ReadListPlace(dir.path()), (ListPlace{1, 2, 300, 400, true}));
}

}  // namespace
}  // namespace lp
