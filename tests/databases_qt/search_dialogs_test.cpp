// SEARCH and RESULTS through the Qt port, offscreen.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "databases/qt_database_dialogs.h"
#include "databases/search_results_dialog.h"
#include "formats/header_fields.h"
#include "intake/loader.h"
#include "state/app_state.h"
#include "support/fake_ports.h"
#include "support/modal_driver.h"
#include "support/scripted_ui.h"

namespace lp {
namespace {

using test::Child;
using test::ClickChild;
using test::OnNextModal;

std::string Pad(std::string text) {
    text.resize(25, ' ');
    return text;
}

std::string SelectorLine(const std::string& from, const std::string& to, const std::string& subj) {
    HeaderFields header;
    header.from = Pad(from);
    header.to = Pad(to);
    header.subj = Pad(subj);
    return MessageLine(header);
}

class SearchDialogsTest : public ::testing::Test {
protected:
    void TearDown() override { test::ExpectModalsDone(); }

    AppState state;
    test::ScriptedUi ui;
    test::RecordingSound sound;
    QtDatabaseDialogs dialogs{nullptr, ui, sound};
};

TEST_F(SearchDialogsTest, QueryStartsFromTheShownMessageAndOkStoresWhatIsTicked) {
    state.settings.header.from = Pad("JOE USER");
    state.settings.header.to = Pad("ALL");
    state.settings.header.subj = Pad("Meeting");
    state.NameList.Add("ALL");
    state.NameList.Add("JOE USER");
    state.SubjectList.Add("Meeting");
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "SEARCH");
        EXPECT_EQ(dialog->windowTitle(), "Search Query");
        auto* from = Child<QComboBox>(dialog, "111");
        EXPECT_EQ(from->currentText(), "JOE USER");
        EXPECT_EQ(from->count(), 2);
        EXPECT_EQ(from->geometry(), QRect(64, 34, 238, from->height()));
        EXPECT_EQ(Child<QComboBox>(dialog, "112")->count(), 2);
        EXPECT_EQ(Child<QComboBox>(dialog, "113")->itemText(0), "Meeting");
        EXPECT_EQ(Child<QComboBox>(dialog, "114")->currentText(), "Not yet functional");
        EXPECT_TRUE(Child<QCheckBox>(dialog, "101")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(dialog, "104")->isChecked());
        EXPECT_EQ(Child<QCheckBox>(dialog, "105")->text(), "     Search ALL");
        EXPECT_TRUE(Child<QRadioButton>(dialog, "107")->isChecked());

        ClickChild(dialog, "205");
        Child<QCheckBox>(dialog, "101")->click();
        Child<QRadioButton>(dialog, "106")->click();
        auto* to = Child<QComboBox>(dialog, "112");
        to->lineEdit()->clear();
        QTest::keyClicks(to->lineEdit(), "SOMEONE WITH A VERY LONG NAME");
        ClickChild(dialog, "1");
    });
    EXPECT_TRUE(dialogs.RunSearchQuery(state.settings, state.NameList, state.SubjectList));
    EXPECT_EQ(state.settings.searchToText, "SOMEONE WITH A VERY LONG ");
    EXPECT_EQ(state.settings.searchFromText, "JOE USER");
    EXPECT_EQ(state.settings.searchSubjectText, "Meeting");
    EXPECT_FALSE(state.settings.searchFlags.useFrom);
    EXPECT_TRUE(state.settings.searchFlags.matchAll);
    ASSERT_EQ(ui.helpShown.size(), 1u);

    OnNextModal([&](QWidget* dialog) {
        EXPECT_TRUE(Child<QRadioButton>(dialog, "106")->isChecked());  // the switches come back
        Child<QComboBox>(dialog, "111")->setEditText("CHANGED");
        ClickChild(dialog, "2");
    });
    EXPECT_FALSE(dialogs.RunSearchQuery(state.settings, state.NameList, state.SubjectList));
    EXPECT_EQ(state.settings.searchFromText, "JOE USER");
}

// The query is stored however the dialog is accepted, not only through its OK button.
TEST_F(SearchDialogsTest, QueryAcceptedOtherwiseThanByOkStoresWhatIsTicked) {
    OnNextModal([](QWidget* dialog) {
        Child<QCheckBox>(dialog, "104")->click();
        Child<QComboBox>(dialog, "113")->setEditText("Agenda");
        qobject_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_TRUE(dialogs.RunSearchQuery(state.settings, state.NameList, state.SubjectList));
    EXPECT_TRUE(state.settings.searchFlags.useBody);
    EXPECT_EQ(state.settings.searchSubjectText, "Agenda");
}

TEST_F(SearchDialogsTest, ResultsAreAViewOverTheMatchesAndTheChosenRowIsItsOwnMessage) {
    for (int i = 0; i < 100000; ++i) state.MessageSelector.Insert(SelectorLine("JOE", "ALL", "Same"), -1);
    state.settings.searchFromText = "JOE";
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "RESULTS");
        EXPECT_EQ(dialog->windowTitle(), "Search Results");
        auto* list = Child<QListView>(dialog, "101");
        EXPECT_EQ(list->geometry(), QRect(10, 8, 374, 196));
        ASSERT_EQ(list->model()->rowCount(), 100000);
        EXPECT_EQ(list->currentIndex().row(), 0);
        QModelIndex second = list->model()->index(1, 0);
        EXPECT_EQ(list->model()->data(second, kMessageIndexRole).toInt(), 1);
        EXPECT_EQ(list->model()->data(second).toString().toStdString(), std::string(state.MessageSelector.Line(1)));
        QRect row = list->visualRect(second);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    });
    EXPECT_EQ(dialogs.RunSearchResults(state), 1);

    OnNextModal([&](QWidget* dialog) { ClickChild(dialog, "2"); });
    EXPECT_EQ(dialogs.RunSearchResults(state), std::nullopt);
}

TEST_F(SearchDialogsTest, ResultsOfNoMatchOfferNothingAndHelpHasItsLines) {
    state.MessageSelector.Insert(SelectorLine("JOE", "ALL", "Same"), -1);
    state.settings.searchFromText = "NOBODY";
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(Child<QListView>(dialog, "101")->model()->rowCount(), 0);
        ClickChild(dialog, "205");
        ClickChild(dialog, "1");
    });
    EXPECT_EQ(dialogs.RunSearchResults(state), std::nullopt);
    ASSERT_EQ(ui.helpShown.size(), 1u);
    EXPECT_EQ(ui.helpShown[0][1], "This dialog shows the results of the last database query.");
}

}  // namespace
}  // namespace lp
