// The Message List window, offscreen: opened beside the real main window,
// sorted by a click on a column's head, its threads folded by key, its
// selection following the main window, Enter showing a row's message there
// (with the selector's sounds), search results, and its place kept.
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/text.h"
#include "intake/loader.h"
#include "platform/load_progress.h"
#include "platform/text_buffer.h"
#include "qt/qt_edit_box.h"
#include "shell/main_window.h"
#include "support/fake_ports.h"
#include "support/modal_driver.h"
#include "support/program_directory.h"
#include "support/quiet_views.h"
#include "support/scripted_ui.h"
#include "support/window_test.h"
#include "tables/command_ids.h"
#include "tables/sound_events.h"
#include "view/message_list_place.h"
#include "view/message_list_window.h"
#include "view/navigation.h"

namespace lp {
namespace {

using ::testing::ElementsAre;

test::TestMessage Msg(std::string num, std::string from, std::string to, std::string ref = "") {
    test::TestMessage m;
    m.num = std::move(num);
    m.from = std::move(from);
    m.to = std::move(to);
    m.subj = "Re: Start";
    m.ref = std::move(ref);
    m.lines = {"Body of " + m.from + "."};
    return m;
}

// ANNE opens a thread, BERT and DORA answer her, CARL answers BERT; EVE
// writes alone. BERT and EVE write to JOHN SMITH, the packet's user.
std::vector<test::TestMessage> Thread() {
    return {Msg("1", "ANNE", "ALL"), Msg("2", "BERT", "JOHN SMITH", "1"), Msg("3", "CARL", "ANNE", "2"),
            Msg("4", "DORA", "ANNE", "1"), Msg("5", "EVE", "JOHN SMITH")};
}

// The column's texts, as drawn, top to bottom.
std::vector<std::string> ColumnOf(QTreeView* view, ListColumn column) {
    std::vector<std::string> texts;
    QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts.push_back(model->index(row, static_cast<int>(column)).data().toString().toStdString());
    return texts;
}

int SelectedRow(QTreeView* view) {
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows[0].row() : -1;
}

void Press(QTreeView* view, Qt::Key key) { QTest::keyClick(view, key); }

class MessageListWindowTest : public test::WindowTest {
protected:
    std::unique_ptr<MainWindow> StartWithList() {
        PacketInWork(Thread());
        auto window = Start();
        window->state().settings.askGrabOff = 1;
        EXPECT_TRUE(window->RunCommand(command::kOther));
        EXPECT_TRUE(window->RunCommand(command::kMessageListWindow));
        list = window->findChild<MessageListWindow*>("MSGLIST");
        view = list ? list->view() : nullptr;
        return window;
    }

    MessageListWindow* list = nullptr;
    QTreeView* view = nullptr;
};

TEST_F(MessageListWindowTest, OpensBesideTheMainWindowAndFollowsItsMoves) {
    auto window = StartWithList();
    ASSERT_TRUE(view);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->isWindow());
    EXPECT_FALSE(list->isModal());
    EXPECT_EQ(list->windowTitle(), "Message List");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_GE(list->x(), window->frameGeometry().right() - list->width());  // beside it, as the screen allows
    EXPECT_EQ(view->model()->columnCount(), kMessageColumns);
    EXPECT_EQ(view->model()->headerData(5, Qt::Horizontal).toString(), "Subject");
    EXPECT_EQ(test::Child<QLabel>(list, "summary")->text(), "5 messages");
    EXPECT_THAT(ColumnOf(view, ListColumn::kFrom), ElementsAre("ANNE", "BERT", "CARL", "DORA", "EVE"));
    EXPECT_THAT(ColumnOf(view, ListColumn::kSubject),
                ElementsAre("- Re: Start", "  - Re: Start", "      Re: Start", "    Re: Start", "  Re: Start"));
    EXPECT_EQ(SelectedRow(view), 0);  // ANNE, on show

    // Moves in the main window move the selection.
    ASSERT_TRUE(window->RunCommand(command::kNext));
    EXPECT_EQ(SelectedRow(view), 1);
    ASSERT_TRUE(window->RunCommand(command::kLast));
    EXPECT_EQ(SelectedRow(view), 4);
    // Another view mode lists its own messages.
    ASSERT_TRUE(window->RunCommand(command::kPersonal));
    EXPECT_THAT(ColumnOf(view, ListColumn::kFrom), ElementsAre("BERT", "EVE"));
    EXPECT_EQ(test::Child<QLabel>(list, "summary")->text(), "2 personal messages");
    EXPECT_EQ(SelectedRow(view), 0);

    // The window stays while the user reads, and opens again in front.
    ASSERT_TRUE(window->RunCommand(command::kMessageListWindow));
    EXPECT_EQ(window->findChildren<MessageListWindow*>().size(), 1);
}

TEST_F(MessageListWindowTest, AClickOnAColumnsHeadSortsByItEitherWay) {
    auto window = StartWithList();
    ASSERT_TRUE(view);
    test::Child<QCheckBox>(list, "threads")->setChecked(false);
    QHeaderView* header = view->header();
    const auto clickHead = [&](ListColumn column) {
        const int section = static_cast<int>(column);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    };
    clickHead(ListColumn::kTo);
    EXPECT_THAT(ColumnOf(view, ListColumn::kFrom), ElementsAre("ANNE", "CARL", "DORA", "BERT", "EVE"));
    clickHead(ListColumn::kTo);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_THAT(ColumnOf(view, ListColumn::kFrom), ElementsAre("BERT", "EVE", "CARL", "DORA", "ANNE"));
    // The message on show keeps its row selected.
    EXPECT_EQ(ColumnOf(view, ListColumn::kFrom)[static_cast<size_t>(SelectedRow(view))], "ANNE");
}

TEST_F(MessageListWindowTest, TheArrowsAndPlusMinusFoldAndOpenThreads) {
    auto window = StartWithList();
    ASSERT_TRUE(view);
    view->setFocus();
    ASSERT_EQ(SelectedRow(view), 0);
    Press(view, Qt::Key_Left);  // ANNE folds her thread
    EXPECT_THAT(ColumnOf(view, ListColumn::kFrom), ElementsAre("ANNE", "EVE"));
    EXPECT_EQ(ColumnOf(view, ListColumn::kSubject)[0], "+ Re: Start");
    Press(view, Qt::Key_Right);  // and opens it
    EXPECT_EQ(view->model()->rowCount(), 5);
    Press(view, Qt::Key_Right);  // into it: BERT
    EXPECT_EQ(SelectedRow(view), 1);
    Press(view, Qt::Key_Minus);
    EXPECT_THAT(ColumnOf(view, ListColumn::kFrom), ElementsAre("ANNE", "BERT", "DORA", "EVE"));
    Press(view, Qt::Key_Plus);
    EXPECT_THAT(ColumnOf(view, ListColumn::kFrom), ElementsAre("ANNE", "BERT", "CARL", "DORA", "EVE"));
    Press(view, Qt::Key_Left);
    Press(view, Qt::Key_Left);  // up to ANNE
    EXPECT_EQ(SelectedRow(view), 0);

    // Flat, the rows go in file order, without marks.
    test::Child<QCheckBox>(list, "threads")->setChecked(false);
    EXPECT_THAT(ColumnOf(view, ListColumn::kSubject),
                ElementsAre("Re: Start", "Re: Start", "Re: Start", "Re: Start", "Re: Start"));
    EXPECT_THAT(ColumnOf(view, ListColumn::kFrom), ElementsAre("ANNE", "BERT", "CARL", "DORA", "EVE"));
}

TEST_F(MessageListWindowTest, EnterAndADoubleClickShowTheRowsMessageInTheMainWindow) {
    auto window = StartWithList();
    ASSERT_TRUE(view);
    view->setFocus();
    view->setCurrentIndex(view->model()->index(3, 0));  // DORA
    Press(view, Qt::Key_Return);
    EXPECT_EQ(TrimTrailingBlanks(window->state().header().from), "DORA");
    EXPECT_EQ(window->state().MessageSelector.GetSelIndex(), 3);
    EXPECT_EQ(window->messageEdit().Text(), "Body of DORA.\r\n");
    EXPECT_EQ(SelectedRow(view), 3);

    const QModelIndex carl = view->model()->index(2, 3);
    // A double click is a press, a release and a second press taken for a
    // double click, as the window system sends it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(carl).center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(carl).center());
    EXPECT_EQ(TrimTrailingBlanks(window->state().header().from), "CARL");
    EXPECT_TRUE(list->isVisible());
}

// Beside a main window of the test's own, whose sounds it records.
class MessageListSoundTest : public test::ProgramDirectoryTest {
protected:
    MessageListSoundTest() {
        dir.Write("WORK/MESSAGES.DAT", test::MessageFile(Thread()));
        state.packetInfo().userName = "JOHN SMITH";
        class : public LoadProgress {
            void Open() override {}
            void Show(int32_t, int64_t, int64_t) override {}
        } progress;
        LoadMessages(state, ui, sound, progress);
        state.viewMode = ViewMode::kOther;
        state.settings.currentPosition = 1;
        ShowMessage(r);
        sound.events.clear();
    }
    TextBuffer edit;
    test::ScriptedUi ui;
    test::RecordingSound sound;
    test::QuietReadingView main;
    Reading r{state, edit, ui, sound, main};
};

TEST_F(MessageListSoundTest, EnterPlaysWhatAPickInTheSelectorPlays) {
    MessageListWindow window(r, dir.path(), nullptr);
    window.Open();
    window.view()->setFocus();
    window.view()->setCurrentIndex(window.view()->model()->index(1, 0));  // BERT, to you
    Press(window.view(), Qt::Key_Enter);
    EXPECT_EQ(TrimTrailingBlanks(state.header().from), "BERT");
    const std::vector<int> heard = sound.events;
    EXPECT_THAT(heard, ElementsAre(sound::kMessageToYou));

    state.settings.currentPosition = 1;
    ShowMessage(r);
    sound.events.clear();
    state.MessageSelector.SetSelIndex(1);
    GoToMessage(r);
    EXPECT_EQ(sound.events, heard);
}

TEST_F(MessageListSoundTest, ResultsShowTheirLineAndEnterCallsTheHook) {
    MessageListWindow window(r, dir.path(), nullptr);
    std::vector<int64_t> opened;
    window.list().openResult = [&](const ListedResult& result) { opened.push_back(result.offset); };
    const std::string file = dir.File("WORK/MESSAGES.DAT");
    window.ShowResults({{file, 128 + 3 * 256, "Body of DORA: \xC3\xA9t\xC3\xA9"},
                        {file, 128, "Body of ANNE."},
                        {file, 99999, "gone"}});
    ASSERT_TRUE(window.isVisible());
    QTreeView* view = window.view();
    EXPECT_EQ(view->model()->columnCount(), kResultColumns);
    EXPECT_EQ(view->model()->headerData(7, Qt::Horizontal).toString(), "Line");
    EXPECT_THAT(ColumnOf(view, ListColumn::kFrom), ElementsAre("DORA", "ANNE", ""));
    EXPECT_EQ(ColumnOf(view, ListColumn::kLine)[0], "Body of DORA: \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(ColumnOf(view, ListColumn::kSubject)[2],
              "(cannot be read: the message file has changed since it was loaded)");
    EXPECT_FALSE(test::Child<QCheckBox>(&window, "threads")->isEnabled());
    EXPECT_EQ(SelectedRow(view), 1);  // ANNE is on show
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, 0));
    Press(view, Qt::Key_Return);
    EXPECT_THAT(opened, ElementsAre(128 + 3 * 256));
    EXPECT_TRUE(sound.events.empty());

    auto* messages = test::Child<QPushButton>(&window, "messages");
    ASSERT_TRUE(messages->isVisible());
    messages->click();
    EXPECT_EQ(view->model()->columnCount(), kMessageColumns);
    EXPECT_EQ(view->model()->rowCount(), 5);
    EXPECT_FALSE(messages->isVisible());
}

TEST_F(MessageListSoundTest, TextsAreDrawnInTheirCharsets) {
    std::vector<test::TestMessage> messages = {Msg("1", "J\x94rg \xC9\xCD\xBB", "ALL")};
    dir.Write("WORK/MESSAGES.DAT", test::MessageFile(messages));
    dir.Write("WORK/HEADERS.DAT",
              "[80]\nUtf8: true\nSubject: \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E of a long subject line\n");
    class : public LoadProgress {
        void Open() override {}
        void Show(int32_t, int64_t, int64_t) override {}
    } progress;
    LoadMessages(state, ui, sound, progress);
    state.viewMode = ViewMode::kOther;
    MessageListWindow window(r, dir.path(), nullptr);
    window.Open();
    EXPECT_EQ(ColumnOf(window.view(), ListColumn::kFrom)[0], "J\xC3\xB6rg \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");
    EXPECT_EQ(ColumnOf(window.view(), ListColumn::kSubject)[0],
              "  \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E of a long subject line");
}

TEST_F(MessageListSoundTest, TheWindowOpensWhereItWasClosedWithItsThreadSwitch) {
    {
        MessageListWindow window(r, dir.path(), nullptr);
        window.Open();
        window.move(140, 90);
        window.resize(500, 300);
        test::Child<QCheckBox>(&window, "threads")->setChecked(false);
        window.close();
    }
    const std::optional<ListPlace> place = ReadListPlace(dir.path());
    ASSERT_TRUE(place);
    EXPECT_EQ(*place, (ListPlace{140, 90, 500, 300, false}));
    MessageListWindow again(r, dir.path(), nullptr);
    again.Open();
    EXPECT_EQ(again.pos(), QPoint(140, 90));
    EXPECT_EQ(again.size(), QSize(500, 300));
    EXPECT_FALSE(test::Child<QCheckBox>(&again, "threads")->isChecked());
    EXPECT_FALSE(again.list().threads());
}

}  // namespace
}  // namespace lp
