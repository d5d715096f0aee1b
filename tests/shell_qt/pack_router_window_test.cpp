// PACK, ROUTER and NETWORKS in the real window: opened from their menu
// items, they show their lists and leave every file as it was, whichever way
// they close.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "databases/message_files.h"
#include "qt/qt_edit_box.h"
#include "shell/main_window.h"
#include "support/modal_driver.h"
#include "support/qwk_writer.h"
#include "support/temp_dir.h"
#include "support/window_test.h"

namespace lp {
namespace {

using test::Child;
using test::ClickChild;
using test::OnNextModal;

class PackRouterWindowTest : public test::WindowTest {
protected:
    PackRouterWindowTest() {
        dir.Write("MAIL.DB", NameBlock("Mail") + test::MessageBytes(test::TestMessage{}));
        dir.Write("ARCHIVE.DB", NameBlock("Archive"));
    }
    // Every file of the program directory with its bytes.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
            if (entry.is_regular_file())
                files[entry.path().string()] = dir.Read(entry.path().lexically_relative(dir.path()).string());
        return files;
    }
};

TEST_F(PackRouterWindowTest, PackFromItsMenuItemListsAndChangesNothing) {
    auto w = Start();
    const auto before = Files();
    ASSERT_TRUE(w->action(605)->isEnabled());
    QStringList fields;
    int databases = 0;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "PACK");
        EXPECT_EQ(dialog->windowTitle(), "Pack/Repair Database");
        databases = Child<QListView>(dialog, "101")->model()->rowCount();
        auto* sortBy = Child<QComboBox>(dialog, "277");
        for (int i = 0; i < sortBy->count(); ++i) fields << sortBy->itemText(i);
        EXPECT_EQ(sortBy->currentText(), "Date");
        EXPECT_TRUE(Child<QCheckBox>(dialog, "106")->isChecked());
        Child<QCheckBox>(dialog, "107")->setChecked(true);
        sortBy->setCurrentIndex(4);  // To
        ClickChild(dialog, "1");
    });
    QString asked;
    OnNextModal([&](QWidget* box) {
        asked = static_cast<QMessageBox*>(box)->text();
        // No is what Enter gives.
        auto* question = static_cast<QMessageBox*>(box);
        EXPECT_EQ(static_cast<QAbstractButton*>(question->defaultButton()), question->button(QMessageBox::No));
        test::ClickBoxButton(box, QMessageBox::No);
    });
    w->action(605)->trigger();
    EXPECT_EQ(databases, 2);
    EXPECT_EQ(fields, (QStringList{"Date", "From", "Number", "Subject", "To"}));
    EXPECT_EQ(asked, "\nRepair and sort ARCHIVE.DB by To now?\nThe old file is kept as ARCHIVE.bak.");
    EXPECT_EQ(Files(), before);
    w->close();
}

// Yes repairs the database on show and shows it again from the new file.
TEST_F(PackRouterWindowTest, PackAfterYesRepairsTheDatabaseOnShow) {
    test::TestMessage kept;
    kept.lines = {"Kept through the repair."};
    dir.Write("MAIL.DB", NameBlock("Mail") + std::string(128, 'x') + test::MessageBytes(kept));
    auto w = Start();
    // The row of list id whose text begins with text.
    auto pick = [](QWidget* dialog, const char* id, const QString& text) {
        auto* list = Child<QListView>(dialog, id);
        for (int row = 0; row < list->model()->rowCount(); ++row)
            if (list->model()->index(row, 0).data().toString().startsWith(text))
                list->setCurrentIndex(list->model()->index(row, 0));
    };
    OnNextModal([&](QWidget* dialog) {  // DATABASE: open Mail
        pick(dialog, "735", "Mail");
        // The damaged block is reported as the folder loads.
        OnNextModal([](QWidget* box) { test::ClickBoxButton(box, QMessageBox::Ok); });
        OnNextModal([](QWidget* box) { test::ClickBoxButton(box, QMessageBox::Ok); });
        ClickChild(dialog, "526");
        ClickChild(dialog, "1");
    });
    w->action(601)->trigger();
    ASSERT_EQ(w->state().settings.sourceFileName, "MAIL.DB");
    OnNextModal([&](QWidget* dialog) {
        pick(dialog, "101", "Mail");
        ClickChild(dialog, "1");
    });
    OnNextModal([](QWidget* box) { test::ClickBoxButton(box, QMessageBox::Yes); });
    QString report;
    OnNextModal([&](QWidget* box) {
        report = static_cast<QMessageBox*>(box)->text();
        test::ClickBoxButton(box, QMessageBox::Ok);
    });
    w->action(605)->trigger();
    EXPECT_EQ(report, "\nMAIL.DB: 1 messages kept, 1 damaged blocks dropped.");
    EXPECT_TRUE(std::filesystem::exists(dir.File("MAIL.bak")));
    EXPECT_EQ(dir.Read("MAIL.DB").size(), 128u + test::MessageBytes(kept).size());
    EXPECT_EQ(w->state().totalCount, 1);
    EXPECT_EQ(w->messageEdit().LineText(0), "Kept through the repair.");
    w->close();
}

TEST_F(PackRouterWindowTest, RouterFromItsMenuItemListsAndChangesNothing) {
    auto w = Start();
    const auto before = Files();
    ASSERT_TRUE(w->action(505)->isEnabled());
    QString first;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "ROUTER");
        EXPECT_EQ(dialog->windowTitle(), "Mail Router");
        // "To: Database" and its list sit inside the frame, below its
        // caption and clear of its lines.
        auto* frame = Child<QGroupBox>(dialog, "105");
        const QRect inside = frame->geometry().adjusted(2, frame->fontMetrics().height(), -2, -2);
        for (const char* id : {"107", "102"}) {
            QWidget* control = Child<QWidget>(dialog, id);
            const QRect at(control->mapTo(dialog, QPoint(0, 0)), control->size());
            EXPECT_TRUE(inside.contains(at)) << id << " lies at y " << at.top() << "-" << at.bottom() << ", the frame "
                                             << inside.top() << "-" << inside.bottom();
        }
        first = Child<QComboBox>(dialog, "102")->currentText().trimmed();
        Child<QCheckBox>(dialog, "103")->setChecked(true);
        ClickChild(dialog, "206");
        ClickChild(dialog, "2");
    });
    w->action(505)->trigger();
    EXPECT_EQ(first, "Archive");
    EXPECT_EQ(Files(), before);
    w->close();
}

// The packet's conferences, moved by ">" and by a range; reopening starts
// again from the packet.
TEST_F(PackRouterWindowTest, ConferenceSelectionFromItsMenuItemMovesAndForgets) {
    PacketInWork({test::TestMessage{}});
    auto w = Start();
    const auto before = Files();
    ASSERT_TRUE(w->action(501)->isEnabled());
    int unselected = -1, selectedAfter = -1;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "NETWORKS");
        EXPECT_EQ(dialog->windowTitle(), "Setup Conferences");
        EXPECT_EQ(Child<QListView>(dialog, "101")->model()->rowCount(), 1);
        unselected = Child<QListView>(dialog, "102")->model()->rowCount();
        const int selected = Child<QListView>(dialog, "103")->model()->rowCount();
        ClickChild(dialog, "614");
        selectedAfter = Child<QListView>(dialog, "103")->model()->rowCount();
        EXPECT_EQ(selectedAfter, selected + 1);
        ClickChild(dialog, "1");
    });
    w->action(501)->trigger();
    EXPECT_GT(unselected, 0);
    int reopened = -1;
    OnNextModal([&](QWidget* dialog) {
        reopened = Child<QListView>(dialog, "103")->model()->rowCount();
        ClickChild(dialog, "2");
    });
    w->action(501)->trigger();
    EXPECT_EQ(reopened, selectedAfter - 1);
    EXPECT_EQ(Files(), before);
    w->close();
}

}  // namespace
}  // namespace lp
