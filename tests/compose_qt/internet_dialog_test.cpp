#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "compose/internet_line.h"
#include "compose/qt_compose_dialogs.h"
#include "support/modal_driver.h"
#include "support/scripted_ui.h"

namespace lp {
namespace {

using test::Child;
using test::ClickChild;
using test::OnNextModal;

class InternetDialogTest : public ::testing::Test {
protected:
    void TearDown() override { test::ExpectModalsDone(); }
    std::optional<InternetRows> Run() { return QtComposeDialogs(nullptr, ui).RunInternet(InternetStartRows()); }
    test::ScriptedUi ui;
};

TEST_F(InternetDialogTest, OpensWithEightLabelledRowsAndCancelGivesNothing) {
    const char* const labels[] = {"TO:",          "Subject:", "Newsgroups:", "References:",
                                  "Followup-To:", "Summary:", "Keywords:",   "Distribution:"};
    const char* const texts[] = {"", "subj", "group", "ref", "fol", "sum", "key", "dist"};
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "INTERNET");
        EXPECT_EQ(dialog->windowTitle(), "Internet Address");
        for (int row = 0; row < kInternetRowCount; ++row) {
            SCOPED_TRACE(labels[row]);
            auto* check = Child<QCheckBox>(dialog, QString::number(111 + row));
            auto* field = Child<QLineEdit>(dialog, QString::number(101 + row));
            if (!check || !field) continue;
            EXPECT_EQ(check->text(), labels[row]);
            EXPECT_EQ(check->isChecked(), row < 3);
            EXPECT_EQ(field->text(), texts[row]);
        }
        EXPECT_EQ(Child<QPushButton>(dialog, "1")->text(), "OK");
        EXPECT_EQ(Child<QPushButton>(dialog, "2")->text(), "Cancel");
        EXPECT_EQ(Child<QPushButton>(dialog, "205")->text(), "Help");
        // Typing changes the field, not what Cancel returns.
        QTest::keyClicks(Child<QLineEdit>(dialog, "101"), "jane@example.org");
        ClickChild(dialog, "2");
    });
    EXPECT_EQ(Run(), std::nullopt);
}

TEST_F(InternetDialogTest, OkGivesTheRowsAsLeftWithTheAddressHeldTo72) {
    const QString typed = QString(80, 'x') + "@example.org";
    OnNextModal([&](QWidget* dialog) {
        QTest::keyClicks(Child<QLineEdit>(dialog, "101"), typed);
        Child<QCheckBox>(dialog, "112")->click();
        Child<QCheckBox>(dialog, "114")->click();
        auto* keywords = Child<QLineEdit>(dialog, "107");
        keywords->clear();
        QTest::keyClicks(keywords, "modems");
        ClickChild(dialog, "1");
    });
    std::optional<InternetRows> rows = Run();
    ASSERT_TRUE(rows);
    EXPECT_EQ((*rows)[0], (InternetRow{std::string(72, 'x'), true}));
    EXPECT_EQ((*rows)[1], (InternetRow{"subj", false}));
    EXPECT_EQ((*rows)[2], (InternetRow{"group", true}));
    EXPECT_EQ((*rows)[3], (InternetRow{"ref", true}));
    EXPECT_EQ((*rows)[6], (InternetRow{"modems", false}));
    EXPECT_EQ(InternetHeaderText(*rows), "@TO: " + std::string(72, 'x') + "\r\n\r\n");
}

TEST_F(InternetDialogTest, HelpShowsTheFiveLines) {
    OnNextModal([&](QWidget* dialog) {
        ClickChild(dialog, "205");
        ClickChild(dialog, "2");
    });
    Run();
    const std::vector<std::string> expected = {
        "If the system you call supports interenet and internet type addresses,",
        "check off and fill out the fields you wish placed at top of message.",
        "",
        "Click on OK to save and place checked fields at top of message,",
        "or click Cancel to abort saving and placing.",
    };
    ASSERT_EQ(ui.helpShown.size(), 1u);
    EXPECT_EQ(ui.helpShown[0], expected);
}

}  // namespace
}  // namespace lp
