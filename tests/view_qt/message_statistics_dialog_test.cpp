// STATS through the view's Qt dialogs, offscreen: the counts and the
// conference list as the user reads them, Help, and the ways out.
#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

#include "qt/cp437_font.h"
#include "support/fake_ports.h"
#include "support/modal_driver.h"
#include "support/scripted_ui.h"
#include "view/message_statistics.h"
#include "view/qt_view_dialogs.h"

namespace lp {
namespace {

using test::Child;
using test::ClickChild;
using test::OnNextModal;

class MessageStatisticsDialogTest : public ::testing::Test {
protected:
    void TearDown() override { test::ExpectModalsDone(); }

    test::ScriptedUi ui;
    test::RecordingSound sound;
    QtViewDialogs dialogs{nullptr, ui, sound};
    // 0x82 is é in code page 437.
    const MessageStatistics statistics{1234, 5, 67, {{"1", 1}, {"Caf\x82 - 5", 30}, {"TWELVE - 12", 1203}}};
};

TEST_F(MessageStatisticsDialogTest, ShowsTheCountsAndTheConferencesInStraightColumnsUntilOk) {
    QString name, title;
    std::vector<std::string> labels;
    QStringList rows;
    std::vector<int> rowWidths;
    bool cp437 = false, fixedPitch = false;
    OnNextModal([&](QWidget* dialog) {
        name = dialog->objectName();
        title = dialog->windowTitle();
        for (const char* id : {"101", "102", "103"}) labels.push_back(Child<QLabel>(dialog, id)->text().toStdString());
        auto* list = Child<QListView>(dialog, "104");
        cp437 = list->font() == Cp437Font();
        fixedPitch = QFontInfo(list->font()).fixedPitch();
        const QFontMetrics metrics(list->font());
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            rows.append(list->model()->index(row, 0).data().toString());
            rowWidths.push_back(metrics.horizontalAdvance(rows.back()));
        }
        EXPECT_EQ(Child<QAbstractButton>(dialog, "205")->text(), "Help");
        EXPECT_EQ(Child<QAbstractButton>(dialog, "1")->text(), "OK");
        ClickChild(dialog, "1");
    });
    dialogs.RunMessageStatistics(statistics);

    EXPECT_EQ(name, "STATS");
    EXPECT_EQ(title, "Message Statistics");
    EXPECT_EQ(labels, (std::vector<std::string>{"1234", "5", "67"}));
    EXPECT_EQ(rows, (QStringList{QString::fromUtf8("1               1"), QString::fromUtf8("Café - 5       30"),
                                 QString::fromUtf8("TWELVE - 12  1203")}));
    EXPECT_TRUE(cp437);
    EXPECT_TRUE(fixedPitch);
    // Every row ends at the same pixel, so the counts stand in one column.
    ASSERT_EQ(rowWidths.size(), 3u);
    EXPECT_EQ(rowWidths[0], rowWidths[1]);
    EXPECT_EQ(rowWidths[1], rowWidths[2]);
    EXPECT_TRUE(ui.helpShown.empty());
}

TEST_F(MessageStatisticsDialogTest, HelpGoesToTheHelpBoxAndEnterCloses) {
    bool closed = false;
    OnNextModal([&](QWidget* dialog) {
        ClickChild(dialog, "205");
        auto* list = Child<QListView>(dialog, "104");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        closed = !dialog->isVisible();
        if (!closed) test::CloseModal(dialog);
    });
    dialogs.RunMessageStatistics(statistics);
    EXPECT_TRUE(closed);
    ASSERT_EQ(ui.helpShown.size(), 1u);
    EXPECT_EQ(ui.helpShown[0].size(), 5u);
    EXPECT_EQ(ui.helpShown[0].front(), "The numbers of the packet or database on show: all its messages,");
}

}  // namespace
}  // namespace lp
