// The questions whose Yes deletes replies, messages, packets, databases or
// the reply being written, in the real window: Enter on each answers No (or
// Cancel), and what it would delete is still there.
#include <QAction>
#include <QListView>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "databases/message_files.h"
#include "formats/text.h"
#include "platform/files.h"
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

// Enter on the question, as the user gives it; what the box asked is kept.
test::ModalAction PressEnter(std::string& asked) {
    return [&asked](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        asked = box->text().toStdString();
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
    };
}

struct DeletingQuestion {
    const char* name;
    const char* question;  // as the box shows it
    bool packetInWork;
    // Files of the program directory before the start.
    std::map<std::string, std::string> files;
    // Queues the road to the question, whose box gets `enter`: before the
    // window starts when start-up asks, else after.
    void (*beforeStart)(const test::ModalAction& enter);
    void (*afterStart)(MainWindow& window, const test::ModalAction& enter);
};

void PrintTo(const DeletingQuestion& c, std::ostream* out) { *out << c.name; }

const std::string kReplies = test::MessageBytes(test::TestMessage{});

const DeletingQuestion kQuestions[] = {
    {"OutboxAtStartUp",
     "The OUTBOX contains messages.\n\nDelete outbox messages?",
     true,
     {{"OUTBOX/LARKBBS.MSG", kReplies}},
     [](const test::ModalAction& enter) { OnNextModal(enter); },
     nullptr},
    {"ReplyPacketAtStartUp",
     "The REP dir contains a reply packet.\n\nDelete reply packet?",
     true,
     {{"REP/LARKBBS.REP", "replies packed"}},
     [](const test::ModalAction& enter) { OnNextModal(enter); },
     nullptr},
    {"PacketInThePacketManager",
     "Delete the selected packet?",
     false,
     {{"QWK/LARKBBS.QWK", "a packet"}},
     [](const test::ModalAction& enter) {
         OnNextModal([enter](QWidget* dialog) {
             auto* list = Child<QListView>(dialog, "101");
             ASSERT_EQ(list->model()->rowCount(), 1);
             list->setCurrentIndex(list->model()->index(0, 0));
             OnNextModal(enter);
             ClickChild(dialog, "528");
             ClickChild(dialog, "2");
         });
     },
     nullptr},
    {"MessageOnShow",
     "\nDelete this message\nfrom this database?",
     true,
     {},
     nullptr,
     [](MainWindow& window, const test::ModalAction& enter) {
         OnNextModal(enter);
         Child<QToolButton>(window.client(), "506")->click();
     }},
    {"DatabaseInTheManager",
     "OK to delete database:\nNotes",
     true,
     {{"NOTES.DB", NameBlock("Notes") + kReplies}},
     nullptr,
     [](MainWindow& window, const test::ModalAction& enter) {
         OnNextModal([enter](QWidget* dialog) {
             auto* list = Child<QListView>(dialog, "735");
             ASSERT_EQ(list->model()->rowCount(), 1);
             list->setCurrentIndex(list->model()->index(0, 0));
             OnNextModal(enter);
             ClickChild(dialog, "528");
             EXPECT_EQ(list->model()->rowCount(), 1);
             ClickChild(dialog, "1");
         });
         window.action(601)->trigger();
     }},
    {"TheEditBox",
     "\n\nClear edit box?",
     true,
     {},
     nullptr,
     [](MainWindow& window, const test::ModalAction& enter) {
         OnNextModal(enter);
         window.action(415)->trigger();
     }},
};

class DeletingQuestionWindowTest : public test::WindowTest, public ::testing::WithParamInterface<DeletingQuestion> {};

TEST_P(DeletingQuestionWindowTest, EnterKeepsWhatYesWouldDelete) {
    const DeletingQuestion& c = GetParam();
    test::TestMessage message;
    message.lines = {"Keep this one."};
    if (c.packetInWork) PacketInWork({message});
    for (const auto& [name, bytes] : c.files) dir.Write(name, bytes);
    const std::string inbox = c.packetInWork ? dir.Read("WORK/MESSAGES.DAT") : "";

    std::string asked;
    const test::ModalAction enter = PressEnter(asked);
    if (c.packetInWork) OnNextModal([](QWidget* box) { ClickBoxButton(box, QMessageBox::No); });  // keep WORK
    if (c.beforeStart) c.beforeStart(enter);
    auto window = std::make_unique<MainWindow>(MainWindowOptions{dir.path(), true});
    window->SetupMainWindow();
    if (c.afterStart) c.afterStart(*window, enter);
    test::ExpectModalsDone();

    EXPECT_EQ(asked, c.question);
    for (const auto& [name, bytes] : c.files) EXPECT_EQ(dir.Read(name), bytes) << name;
    if (c.packetInWork) {
        EXPECT_EQ(dir.Read("WORK/MESSAGES.DAT"), inbox);
        EXPECT_EQ(TrimTrailingBlanks(window->messageEdit().LineText(0)), "Keep this one.");
    }
}

INSTANTIATE_TEST_SUITE_P(Questions, DeletingQuestionWindowTest, ::testing::ValuesIn(kQuestions),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace lp
