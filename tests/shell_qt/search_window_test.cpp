// SEARCH and RESULTS in the real main window, offscreen: opened from their
// menu items and buttons, and a chosen result on screen.
#include <QAction>
#include <QComboBox>
#include <QListView>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "formats/text.h"
#include "qt/qt_edit_box.h"
#include "shell/main_window.h"
#include "support/modal_driver.h"
#include "support/qwk_writer.h"
#include "support/temp_dir.h"
#include "support/window_test.h"

namespace lp {
namespace {

using test::Child;
using test::ClickBoxButton;
using test::ClickChild;
using test::OnNextModal;

class SearchWindowTest : public test::WindowTest {
protected:
    // Two equal lines (JOE USER > ALL : Meeting) with bodies of their own,
    // kept in WORK.
    std::unique_ptr<MainWindow> Start() {
        auto message = [](std::string from, std::string to, std::string subj, std::string body) {
            test::TestMessage m;
            m.from = std::move(from);
            m.to = std::move(to);
            m.subj = std::move(subj);
            m.lines = {std::move(body)};
            return m;
        };
        PacketInWork({message("JOE USER", "ALL", "Meeting", "First meeting."),
                      message("ANN SMITH", "BOB", "Lunch", "Lunch at one."),
                      message("JOE USER", "ALL", "Meeting", "Second meeting."),
                      message("CAROL", "DAVE", "Other", "Something else.")});
        auto window = WindowTest::Start();
        window->state().settings.askGrabOff = 1;
        return window;
    }

    static std::string Body(MainWindow& w) { return TrimTrailingBlanks(w.messageEdit().LineText(0)); }
    static void Click(MainWindow& w, int id) { Child<QToolButton>(w.client(), QString::number(id))->click(); }

    // Answers RESULTS by double-clicking row, after checking what it lists.
    static void ChooseResult(int row, std::vector<std::string>* listed) {
        OnNextModal([row, listed](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), "RESULTS");
            auto* list = Child<QListView>(dialog, "101");
            for (int i = 0; i < list->model()->rowCount(); ++i)
                listed->push_back(list->model()->index(i, 0).data().toString().toStdString());
            QRect rect = list->visualRect(list->model()->index(row, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        });
    }
};

TEST_F(SearchWindowTest, SearchThenChooseTheSecondOfTwoEqualLines) {
    auto w = Start();
    ASSERT_EQ(Body(*w), "First meeting.");  // the first message to ALL
    ASSERT_TRUE(w->action(404)->isEnabled());
    OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "SEARCH");
        EXPECT_EQ(Child<QComboBox>(dialog, "111")->currentText(), "JOE USER");
        ClickChild(dialog, "1");
    });
    std::vector<std::string> listed;
    ChooseResult(1, &listed);
    w->action(404)->trigger();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], listed[1]);
    EXPECT_EQ(Body(*w), "Second meeting.");
    EXPECT_EQ(w->state().viewMode, ViewMode::kOther);
    EXPECT_TRUE(w->action(403)->isChecked());
    EXPECT_EQ(Child<QComboBox>(w.get(), "534")->currentIndex(), 2);

    // The button opens the same query; Cancel runs no results.
    OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "SEARCH");
        ClickChild(dialog, "2");
    });
    Click(*w, 513);
    EXPECT_EQ(Body(*w), "Second meeting.");
}

TEST_F(SearchWindowTest, ResultsFromTheirMenuItemAndButtonRunTheStoredQuery) {
    auto w = Start();
    w->state().settings.searchToText = "BOB";  // the query lp.cfg brought back
    std::vector<std::string> listed;
    ChooseResult(0, &listed);
    w->action(405)->trigger();
    ASSERT_EQ(listed.size(), 1u);  // only ANN SMITH's message is to BOB
    EXPECT_EQ(Body(*w), "Lunch at one.");

    w->state().settings.searchToText = "DAVE";
    listed.clear();
    ChooseResult(0, &listed);
    Click(*w, 510);
    EXPECT_EQ(listed.size(), 1u);
    EXPECT_EQ(Body(*w), "Something else.");
}

}  // namespace
}  // namespace lp
