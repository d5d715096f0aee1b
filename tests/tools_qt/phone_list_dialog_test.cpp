#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/text_buffer.h"
#include "tables/sound_events.h"
#include "support/fake_ports.h"
#include "support/modal_driver.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "tools/phone_list.h"
#include "tools/qt_tools_dialogs.h"

namespace lp {
namespace {

using test::Child;
using test::ClickChild;
using test::OnNextModal;
using ::testing::ElementsAre;

QStringList Rows(QListView* list) {
    QStringList rows;
    for (int i = 0; i < list->model()->rowCount(); ++i) rows << list->model()->index(i, 0).data().toString();
    return rows;
}

int SelectedRow(QListView* list) {
    QModelIndexList selected = list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// The user's click on a row, as a mouse gives it.
void ClickRow(QListView* list, int row) {
    QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

class PhoneListDialogTest : public ::testing::Test {
protected:
    void TearDown() override { test::ExpectModalsDone(); }

    test::TempDir dir;
    TextBuffer edit;
    test::ScriptedUi ui;
    test::RecordingSound sound;
    QtToolsDialogs dialogs{nullptr, ui, sound};
};

TEST_F(PhoneListDialogTest, FirstOpeningShowsTheDefaultsAndAddsWhatIsTyped) {
    const auto& defaults = DefaultPhoneEntries();
    QStringList rows, rowsAfter;
    int selected = -2, selectedAfter = -2;
    QString field, fieldAfterPick;
    bool hiddenList = true;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "PHONE");
        EXPECT_EQ(dialog->windowTitle(), "Phone List");
        auto* list = Child<QListView>(dialog, "100");
        auto* edit101 = Child<QLineEdit>(dialog, "101");
        EXPECT_EQ(list->geometry(), QRect(10, 10, 426, 206));
        hiddenList = Child(dialog, "102")->isVisible();
        for (const char* id : {"522", "523", "105", "106", "205", "1"}) Child(dialog, id);
        rows = Rows(list);
        selected = SelectedRow(list);
        field = edit101->text();
        ClickRow(list, 1);
        fieldAfterPick = edit101->text();
        edit101->clear();
        QTest::keyClicks(edit101, "Ada Lark 555-0111");
        ClickChild(dialog, "522");
        rowsAfter = Rows(list);
        selectedAfter = SelectedRow(list);
        ClickChild(dialog, "106");  // Dial: nothing
        ClickChild(dialog, "1");
    });
    dialogs.RunPhoneList(dir.path(), edit);
    EXPECT_THAT(sound.events, ElementsAre(sound::kPhoneList));
    EXPECT_THAT(ui.Texts(), ElementsAre("\r\nNo lp.phn phone file found!\r\nCreating default phone file!"));
    EXPECT_FALSE(hiddenList);
    // Sorted: the support board comes first, and is the one preselected.
    EXPECT_EQ(rows, QStringList({QString::fromStdString(defaults[1]), QString::fromStdString(defaults[0])}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(field.toStdString(), defaults[1]);
    EXPECT_EQ(fieldAfterPick.toStdString(), defaults[0]);
    EXPECT_EQ(rowsAfter.size(), 3);
    EXPECT_EQ(rowsAfter.value(0), "Ada Lark 555-0111");
    EXPECT_EQ(selectedAfter, 0);
    EXPECT_EQ(dir.Read("lp.phn"), "Ada Lark 555-0111\r\n" + defaults[1] + "\r\n" + defaults[0] + "\r\n");
    EXPECT_EQ(edit.Text(), "");
}

TEST_F(PhoneListDialogTest, TheMessagesSelectionIsOfferedAndPasteAndEraseWorkOnTheField) {
    dir.Write("lp.phn", "Ada Lark 555-0111\r\nBob Wren 555-0112\r\n");
    edit.Append("Call Bob Wren today");
    edit.SetSelection(5, 13);
    QString field, fieldAfterErase;
    QStringList rowsAfterErase;
    int selectedAfterErase = -2;
    OnNextModal([&](QWidget* dialog) {
        auto* list = Child<QListView>(dialog, "100");
        auto* edit101 = Child<QLineEdit>(dialog, "101");
        field = edit101->text();
        ClickChild(dialog, "523");  // the first entry beginning with the field goes
        rowsAfterErase = Rows(list);
        selectedAfterErase = SelectedRow(list);
        fieldAfterErase = edit101->text();
        edit101->clear();
        QTest::keyClicks(edit101, "555-0112");
        ClickChild(dialog, "105");
        ClickChild(dialog, "1");
    });
    dialogs.RunPhoneList(dir.path(), edit);
    EXPECT_EQ(field, "Bob Wren");
    EXPECT_EQ(rowsAfterErase, QStringList({"Ada Lark 555-0111"}));
    EXPECT_EQ(selectedAfterErase, 0);
    EXPECT_EQ(fieldAfterErase, "Bob Wren");
    EXPECT_EQ(dir.Read("lp.phn"), "Ada Lark 555-0111\r\n");
    EXPECT_EQ(edit.Text(), "Call 555-0112 today");
}

}  // namespace
}  // namespace lp
