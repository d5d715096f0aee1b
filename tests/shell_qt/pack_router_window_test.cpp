// PACK, ROUTER and NETWORKS in the real window: opened from their menu
// items, they show their lists and leave every file as it was, whichever way
// they close.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "compose/taglines.h"
#include "databases/message_files.h"
#include "shell/main_window.h"
#include "support/modal_driver.h"
#include "support/qwk_writer.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using test::Child;
using test::ClickChild;
using test::OnNextModal;

class PackRouterWindowTest : public ::testing::Test {
protected:
    PackRouterWindowTest() {
        dir.Write("lp.tag", DefaultTaglineFile());
        dir.Write("MAIL.DB", NameBlock("Mail") + test::MessageBytes(test::TestMessage{}));
        dir.Write("ARCHIVE.DB", NameBlock("Archive"));
    }
    void TearDown() override { test::ExpectModalsDone(); }

    std::unique_ptr<MainWindow> Start() {
        auto window = std::make_unique<MainWindow>(MainWindowOptions{dir.path(), true});
        window->SetupMainWindow();
        return window;
    }
    // Every file of the program directory with its bytes.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
            if (entry.is_regular_file()) files[entry.path().string()] = dir.Read(entry.path().lexically_relative(dir.path()).string());
        return files;
    }

    test::TempDir dir;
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
    w->action(605)->trigger();
    EXPECT_EQ(databases, 2);
    EXPECT_EQ(fields, (QStringList{"Date", "From", "Number", "Subject", "To"}));
    EXPECT_EQ(Files(), before);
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
    dir.Write("WORK/CONTROL.DAT", test::ControlDat({}));
    dir.Write("WORK/MESSAGES.DAT", test::MessageFile({test::TestMessage{}}));
    test::OnNextModal([](QWidget* box) { test::ClickBoxButton(box, QMessageBox::No); });  // keep WORK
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
