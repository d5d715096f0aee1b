#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <utime.h>

#include "formats/settings.h"
#include "intake/packet_info_dialog.h"
#include "intake/qt_packet_dialogs.h"
#include "platform/files.h"
#include "qt/qt_ui.h"
#include "state/app_state.h"
#include "support/program_directory.h"
#include "support/modal_driver.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using test::Child;
using test::ClickChild;
using test::OnNextModal;

class PacketDialogsTest : public test::ProgramDirectoryTest {
protected:
    PacketDialogsTest() {
    }
    void TearDown() override { test::ExpectModalsDone(); }

    std::string Put(const std::string& name, time_t modified) {
        std::string path = dir.Write(name, "packet bytes");
        struct utimbuf times = {modified, modified};
        utime(path.c_str(), &times);
        return path;
    }

    static QString Row(QWidget* dialog, int row) {
        auto* list = Child<QListView>(dialog, "101");
        return list->model()->index(row, 0).data().toString();
    }

    QtUi ui{nullptr};
    QtPacketDialogs dialogs{nullptr, ui};
};

TEST_F(PacketDialogsTest, OkReturnsThePreselectedNewestPacket) {
    Put("QWK/OLD.QWK", 1000000000);
    std::string newest = Put("QWK/NEW.QWK", 1100000000);
    QString summary, first;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "PACKET");
        EXPECT_EQ(dialog->windowTitle(), "Packet Manager");
        EXPECT_EQ(Child<QListView>(dialog, "101")->geometry(), QRect(14, 32, 546, 112));
        summary = Child<QLabel>(dialog, "822")->text();
        first = Row(dialog, 0);
        ClickChild(dialog, "1");
    });
    EXPECT_EQ(dialogs.RunPacketManager(state), newest);
    EXPECT_EQ(summary, "QWK packets found: 2     using: 24 bytes.");
    EXPECT_TRUE(first.startsWith("NEW.QWK : ")) << first.toStdString();
}

TEST_F(PacketDialogsTest, PacketNamesShowInTheirOwnCharacters) {
    std::string packet = Put("QWK/J\xC3\xBCrgens BBS.QWK", 1000000000);
    QString row;
    OnNextModal([&](QWidget* dialog) {
        row = Row(dialog, 0);
        ClickChild(dialog, "1");
    });
    EXPECT_EQ(dialogs.RunPacketManager(state), packet);
    EXPECT_TRUE(row.startsWith(QString::fromUtf8("Jürgens BBS.QWK : "))) << row.toStdString();
}

TEST_F(PacketDialogsTest, CancelChoosesNothingAndTouchesNothing) {
    Put("QWK/LARK.QWK", 1000000000);
    OnNextModal([](QWidget* dialog) { ClickChild(dialog, "2"); });
    EXPECT_EQ(dialogs.RunPacketManager(state), "");
    EXPECT_TRUE(FileExists(dir.File("QWK/LARK.QWK")));
}

TEST_F(PacketDialogsTest, ViewsAndTheBackupButton) {
    Put("QWK/LARK.QWK", 1000000000);
    std::string reply = Put("REP/LARK.REP", 1000000000);
    bool backupInQwk = false, backupInBackups = true;
    QString repRow;
    OnNextModal([&](QWidget* dialog) {
        backupInQwk = Child<QPushButton>(dialog, "516")->isVisibleTo(dialog);
        Child<QRadioButton>(dialog, "116")->click();
        backupInBackups = Child<QPushButton>(dialog, "516")->isVisibleTo(dialog);
        Child<QRadioButton>(dialog, "115")->click();
        repRow = Row(dialog, 0);
        ClickChild(dialog, "1");
    });
    EXPECT_EQ(dialogs.RunPacketManager(state), reply);
    EXPECT_TRUE(backupInQwk);
    EXPECT_FALSE(backupInBackups);
    EXPECT_TRUE(repRow.startsWith("LARK.REP : "));
}

TEST_F(PacketDialogsTest, BackupOntoAnExistingNameIsRefusedInABox) {
    Put("QWK/LARK.QWK", 1000000000);
    Put("BACKUPS/LARK.QWK", 1000000000);
    QString boxText;
    OnNextModal([](QWidget* dialog) { ClickChild(dialog, "516"); });
    OnNextModal([&](QWidget* box) {
        boxText = static_cast<QMessageBox*>(box)->text();
        test::ClickBoxButton(box, QMessageBox::Ok);
    });
    OnNextModal([](QWidget* dialog) { ClickChild(dialog, "2"); });
    EXPECT_EQ(dialogs.RunPacketManager(state), "");
    EXPECT_EQ(boxText, "Name already in BACKUPS");
    EXPECT_TRUE(FileExists(dir.File("QWK/LARK.QWK")));
}

TEST_F(PacketDialogsTest, DoubleClickTakesTheRow) {
    Put("QWK/A.QWK", 1100000000);
    std::string older = Put("QWK/B.QWK", 1000000000);
    OnNextModal([](QWidget* dialog) {
        auto* list = Child<QListView>(dialog, "101");
        QRect row = list->visualRect(list->model()->index(1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    });
    EXPECT_EQ(dialogs.RunPacketManager(state), older);
}

TEST_F(PacketDialogsTest, InfoDialogShowsThePacketAndClosesItself) {
    PacketInfo info;
    info.bbsName = "LARK BBS";
    info.conferences = "19";
    info.userName = "Jos\x82";  // CP437 e-acute
    MailPacketInfoDialog dialog(info);
    EXPECT_EQ(dialog.windowTitle(), "Mail Packet Info");
    EXPECT_EQ(Child<QLabel>(&dialog, "701")->text(), "LARK BBS");
    EXPECT_EQ(Child<QLabel>(&dialog, "707")->text(), QString::fromUtf8("Jos\u00e9"));
    EXPECT_EQ(Child<QLabel>(&dialog, "709")->text(), "19");
    // Packet texts show as they are, never as markup.
    for (const char* id : {"701", "707", "709"})
        EXPECT_EQ(Child<QLabel>(&dialog, id)->textFormat(), Qt::PlainText) << id;
    auto* timer = dialog.findChild<QTimer*>("486");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5000);
    timer->start(10);  // the same timer, fired sooner: it alone closes the dialog
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

}  // namespace
}  // namespace lp
