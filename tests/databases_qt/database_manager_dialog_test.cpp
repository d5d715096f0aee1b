// DATABASE through the Qt port, offscreen.
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "databases/database_manager.h"
#include "databases/message_files.h"
#include "databases/qt_database_dialogs.h"
#include "platform/load_progress.h"
#include "intake/loader.h"
#include "intake/open_packet.h"
#include "platform/text_buffer.h"
#include "support/fake_ports.h"
#include "support/modal_driver.h"
#include "support/program_directory.h"
#include "support/qwk_writer.h"
#include "support/scripted_ui.h"

namespace lp {
namespace {

using test::Child;
using test::ClickChild;
using test::OnNextModal;

class CountingReading : public DatabaseReading {
public:
    explicit CountingReading(AppState& state) : state_(state) {}
    void ScanSource() override {
        ++scans;
        ResetIndexes(state_);
        test::CountingUi quiet;
        ScanMessageFile(state_, quiet, sound_, progress_);
    }
    void SelectCurrentSource() override { lp::SelectCurrentSource(state_); }
    int scans = 0;

private:
    AppState& state_;
    SilentSound sound_;
    NoProgress progress_;
};

class DatabaseManagerDialogTest : public test::ProgramDirectoryTest {
protected:
    DatabaseManagerDialogTest() {
        dir.Write("MAIL.DB", NameBlock("Mail") + test::MessageBytes({}));
        dir.Write("WORKNOTE.DB", NameBlock("Worknotes") + test::MessageBytes({}) + test::MessageBytes({}));
        FillDatabaseSelector(state, ui);
    }
    void TearDown() override { test::ExpectModalsDone(); }

    static QString Row(QListView* list, int row) { return list->model()->index(row, 0).data().toString(); }

    TextBuffer edit;
    test::ScriptedUi ui;
    test::RecordingSound sound;
    CountingReading reading{state};
    QtDatabaseDialogs dialogs{nullptr, ui, sound};
};

TEST_F(DatabaseManagerDialogTest, OpenKeepsTheDialogAndOkKeepsThePickedEntry) {
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "DATABASE");
        EXPECT_EQ(dialog->windowTitle(), "Setup Database");
        auto* list = Child<QListView>(dialog, "735");
        EXPECT_EQ(list->geometry(), QRect(13, 31, 222, 178));
        ASSERT_EQ(list->model()->rowCount(), 2);
        EXPECT_EQ(Row(list, 0).trimmed(), "Mail");
        EXPECT_EQ(Row(list, 1).trimmed(), "Worknotes");
        EXPECT_EQ(list->currentIndex().row(), 0);
        for (const char* id : {"525", "526", "527", "528", "522", "205", "1"})
            EXPECT_NE(Child<QPushButton>(dialog, id), nullptr) << id;
        EXPECT_EQ(Child<QPushButton>(dialog, "528")->text(), "D&elete");

        list->setCurrentIndex(list->model()->index(1, 0));
        ClickChild(dialog, "526");
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(state.totalCount, 2);

        ui.AnswerInput("my mail");
        ClickChild(dialog, "525");
        ASSERT_EQ(list->model()->rowCount(), 3);
        EXPECT_EQ(Row(list, list->currentIndex().row()), "my mail");
        list->setCurrentIndex(list->model()->index(2, 0));
        ClickChild(dialog, "205");
        ClickChild(dialog, "1");
    });
    EXPECT_TRUE(dialogs.RunDatabaseManager(state, edit, reading));
    EXPECT_EQ(reading.scans, 1);
    EXPECT_EQ(state.settings.sourceFileName, "WORKNOTE.DB");
    EXPECT_EQ(state.lastDatabaseIndex, 2);
    EXPECT_EQ(dir.Read("MY_MAIL.DB").size(), 128u);
    EXPECT_EQ(ui.helpShown.size(), 1u);
}

TEST_F(DatabaseManagerDialogTest, ADoubleClickOpensTheEntryAndCloses) {
    state.lastDatabaseIndex = 1;
    OnNextModal([&](QWidget* dialog) {
        auto* list = Child<QListView>(dialog, "735");
        EXPECT_EQ(list->currentIndex().row(), 1);
        QRect row = list->visualRect(list->model()->index(0, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    });
    EXPECT_TRUE(dialogs.RunDatabaseManager(state, edit, reading));
    EXPECT_EQ(state.settings.sourceFileName, "MAIL.DB");
    EXPECT_EQ(state.totalCount, 1);
    EXPECT_EQ(state.lastDatabaseIndex, 0);
}

TEST_F(DatabaseManagerDialogTest, ClosingWithoutOkKeepsTheLastIndexAndOpensNothing) {
    state.lastDatabaseIndex = 1;
    OnNextModal([&](QWidget* dialog) {
        auto* list = Child<QListView>(dialog, "735");
        list->setCurrentIndex(list->model()->index(0, 0));
        test::CloseModal(dialog);
    });
    EXPECT_FALSE(dialogs.RunDatabaseManager(state, edit, reading));
    EXPECT_EQ(state.lastDatabaseIndex, 1);
    EXPECT_EQ(reading.scans, 0);
}

}  // namespace
}  // namespace lp
