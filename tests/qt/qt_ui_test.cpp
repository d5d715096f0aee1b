/*
 * Drives the message boxes, input line, file dialogs, help box and busy cursor of QtUi as a user
 * would, and checks the CP437 conversions behind their texts. A call that shows a dialog returns
 * only once the dialog is closed. Each such test therefore hands OnNextModal a handler first and
 * makes the call afterwards; the handler inspects the dialog, answers it, and leaves what it saw
 * in local variables. A handler that fails to close its dialog would leave the call waiting. The
 * busy cursor test works on the application's stack of override cursors, which it must leave as it
 * found it.
 */
#include "qt/qt_ui.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "qt/qt_cp437.h"
#include "support/modal_driver.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using test::Child;
using test::ClickBoxButton;
using test::ClickChild;
using test::OnNextModal;

class QtUiTest : public ::testing::Test {
protected:
    void TearDown() override { test::ExpectModalsDone(); }

    // Declared before ui, so it is destroyed after the QtUi that was given its address.
    QWidget window;
    QtUi ui{&window};
};

// --- CP437 where Qt draws ---

struct DisplayCase {
    const char* name;
    std::string bytes;
    QString shown;
};

void PrintTo(const DisplayCase& c, std::ostream* out) { *out << c.name; }

class QtCp437Display : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(QtCp437Display, DisplayTextBreaksLinesAndDrawsEveryOtherByte) {
    EXPECT_EQ(DisplayText(GetParam().bytes), GetParam().shown) << GetParam().bytes;
}

// CR LF is one line end, and a lone CR or LF is one too: "\r\r\n\n\r" splits into CR, CR LF, LF,
// CR and so gives four breaks.
INSTANTIATE_TEST_SUITE_P(
    Cases, QtCp437Display,
    ::testing::Values(DisplayCase{"LeadingCrLf", "\r\nNo packets.", "\nNo packets."},
                      DisplayCase{"EveryKindOfLineEnd", "a\r\nb\rc\nd", "a\nb\nc\nd"},
                      DisplayCase{"OnlyLineEnds", "\r\r\n\n\r", "\n\n\n\n"},
                      DisplayCase{"OtherBytesAreGlyphs", "Caf\x82 \x01\x1b\x7f", QString::fromUtf8("Café ☺←⌂")},
                      DisplayCase{"Empty", "", ""}),
    ::testing::PrintToStringParamName());

TEST(QtCp437, ConvertsThroughTheTable) {
    // Everywhere but in displayed texts, CR and LF are glyphs like any byte.
    EXPECT_EQ(ToQString("\r\n\x82"), QString::fromUtf8("♪◙é"));

    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    QString drawn = ToQString(everyByte);
    // 256 characters for 256 bytes means one UTF-16 unit for each byte, and the way back below
    // shows that no two bytes share a character.
    EXPECT_EQ(drawn.size(), 256);
    EXPECT_EQ(FromQString(drawn), everyByte);

    // One '?' per character the table lacks, also outside the BMP.
    EXPECT_EQ(FromQString(QString::fromUtf8("é€😀x")), "\x82??x");
}

// --- Message boxes ---

struct Offered {
    QMessageBox::StandardButton button;
    int answer;
};

struct StyleCase {
    const char* name;
    int style;
    QMessageBox::Icon icon;
    // The test joins the buttons into one set of flags, so their order matters only for the first,
    // whose answer Return must give.
    std::vector<Offered> buttons;  // the first is the default
    int onEscape;
};

void PrintTo(const StyleCase& c, std::ostream* out) { *out << c.name; }

// Escape and the close button give the answer that refuses, Cancel or No, where the box offers
// one; a box with OK alone answers kAnswerOk. A style whose number is not known falls back to OK
// without an icon.
const StyleCase kStyles[] = {
    {"Ok", kBoxOk, QMessageBox::NoIcon, {{QMessageBox::Ok, kAnswerOk}}, kAnswerOk},
    {"OkCancel", kBoxOkCancel, QMessageBox::NoIcon,
     {{QMessageBox::Ok, kAnswerOk}, {QMessageBox::Cancel, kAnswerCancel}}, kAnswerCancel},
    {"YesNo", kBoxYesNo, QMessageBox::NoIcon, {{QMessageBox::Yes, kAnswerYes}, {QMessageBox::No, kAnswerNo}},
     kAnswerNo},
    {"Stop", kBoxStop, QMessageBox::Critical, {{QMessageBox::Ok, kAnswerOk}}, kAnswerOk},
    {"OkCancelQuestion", kBoxOkCancelQuestion, QMessageBox::Question,
     {{QMessageBox::Ok, kAnswerOk}, {QMessageBox::Cancel, kAnswerCancel}}, kAnswerCancel},
    {"YesNoQuestion", kBoxYesNoQuestion, QMessageBox::Question,
     {{QMessageBox::Yes, kAnswerYes}, {QMessageBox::No, kAnswerNo}}, kAnswerNo},
    {"Exclamation", kBoxExclamation, QMessageBox::Warning, {{QMessageBox::Ok, kAnswerOk}}, kAnswerOk},
    {"YesNoExclamation", kBoxYesNoExclamation, QMessageBox::Warning,
     {{QMessageBox::Yes, kAnswerYes}, {QMessageBox::No, kAnswerNo}}, kAnswerNo},
    {"Information", kBoxInformation, QMessageBox::Information, {{QMessageBox::Ok, kAnswerOk}}, kAnswerOk},
    // Icon and buttons combine: the send-to-yourself question is Yes/No with the stop icon.
    {"YesNoWithTheStopIcon", kBoxYesNo | kBoxStop, QMessageBox::Critical,
     {{QMessageBox::Yes, kAnswerYes}, {QMessageBox::No, kAnswerNo}}, kAnswerNo},
    // The questions whose Yes deletes: Enter answers No, or Cancel.
    {"YesNoQuestionWithNoAsDefault", kBoxYesNoQuestion | kBoxSecondDefault, QMessageBox::Question,
     {{QMessageBox::No, kAnswerNo}, {QMessageBox::Yes, kAnswerYes}}, kAnswerNo},
    {"OkCancelQuestionWithCancelAsDefault", kBoxOkCancelQuestion | kBoxSecondDefault, QMessageBox::Question,
     {{QMessageBox::Cancel, kAnswerCancel}, {QMessageBox::Ok, kAnswerOk}}, kAnswerCancel},
    // A style the program never uses.
    {"AStyleNeverUsed", 2, QMessageBox::NoIcon, {{QMessageBox::Ok, kAnswerOk}}, kAnswerOk},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one that QtUiTest already derives from.
class QtUiBoxStyle : public QtUiTest, public ::testing::WithParamInterface<StyleCase> {};

// A box can be answered once, so each way of answering gets a new one: a style with two buttons
// shows five boxes, two for the clicks and one each for Escape, Return and closing.
TEST_P(QtUiBoxStyle, MessageBoxShowsTheButtonsAndIconOfEachStyle) {
    const StyleCase& c = GetParam();
    QMessageBox::StandardButtons expected;
    for (const auto& offered : c.buttons) expected |= offered.button;

    // Shows one box, lets act answer it and returns the answer. The buttons and icon are copied
    // while the box is up and compared after the call has returned. ASSERT_NE works in the inner
    // handler because that returns nothing; in this outer lambda, which returns an int, it would
    // not compile.
    auto answerWhen = [&](std::function<void(QMessageBox*)> act) {
        QMessageBox::StandardButtons shown;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        OnNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            shown = box->standardButtons();
            icon = box->icon();
            act(box);
        });
        int answer = ui.MessageBox("\r\nSure?", kCaption, c.style);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(icon, c.icon);
        return answer;
    };

    for (const auto& offered : c.buttons)
        EXPECT_EQ(answerWhen([&](QMessageBox* box) { ClickBoxButton(box, offered.button); }), offered.answer);
    // Sends the key to the widget with the focus, as a keyboard would, so Return reaches the
    // default button; the box itself takes it when nothing has the focus. k is captured by value
    // because the returned lambda outlives this call.
    auto key = [](Qt::Key k) {
        return [k](QMessageBox* box) { QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, k); };
    };
    EXPECT_EQ(answerWhen(key(Qt::Key_Escape)), c.onEscape) << "Escape";
    EXPECT_EQ(answerWhen(key(Qt::Key_Return)), c.buttons.front().answer) << "Return";
    EXPECT_EQ(answerWhen([](QMessageBox* box) { box->close(); }), c.onEscape) << "closed";
}

INSTANTIATE_TEST_SUITE_P(Styles, QtUiBoxStyle, ::testing::ValuesIn(kStyles), ::testing::PrintToStringParamName());

struct TextCase {
    const char* name;
    std::string text, caption;
    QString shownText, shownCaption;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class QtUiBoxText : public QtUiTest, public ::testing::WithParamInterface<TextCase> {};

// Message texts are read as UTF-8, unlike the input line and the help lines further down, which
// are CP437. The byte 82 hex is an é there but a replacement character here.
TEST_P(QtUiBoxText, MessageBoxShowsCaptionAndTextAsGiven) {
    const TextCase& c = GetParam();
    OnNextModal([&](QWidget* box) {
        EXPECT_EQ(box->objectName(), "MessageBox");
        EXPECT_EQ(box->windowTitle(), c.shownCaption);
        EXPECT_TRUE(box->isModal());
        EXPECT_EQ(box->parentWidget(), &window);
        // The label is a part of QMessageBox itself, found by the object name Qt gives it.
        if (auto* label = Child<QLabel>(box, "qt_msgbox_label")) {
            EXPECT_EQ(label->text(), c.shownText);
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << "markup in a message must show as typed";
        }
        ClickBoxButton(box, QMessageBox::Ok);
    });
    EXPECT_EQ(ui.MessageBox(c.text, c.caption, kBoxOk), kAnswerOk);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QtUiBoxText,
    ::testing::Values(
        TextCase{"LinesAndCaption", "\r\nNo packets found in\r\n/home/mail <qwk>", "Larkpost",
                 "\nNo packets found in\n/home/mail <qwk>", "Larkpost"},
        // The program's texts name files: a path is shown in its own
        // characters, and markup shows as typed.
        TextCase{"APathInItsOwnCharacters",
                 "\r\nCannot read /home/j\xC3\xBCrgen/\xD0\x9F\xD0\xBE\xD1\x87\xD1\x82\xD0\xB0/lp.cfg: <denied>", "",
                 QString::fromUtf8("\nCannot read /home/jürgen/Почта/lp.cfg: <denied>"), ""},
        // Bytes that are no UTF-8 (a file name made elsewhere) do not hide
        // the rest.
        TextCase{"BytesThatAreNoUtf8", "Cannot read /tmp/\x82t\xE9.QWK.", "",
                 QString::fromUtf8("Cannot read /tmp/\uFFFDt\uFFFD.QWK."), ""}),
    ::testing::PrintToStringParamName());

// A plain TEST without the fixture, since the fixture's ui has a window; hence its own call to
// ExpectModalsDone at the end.
TEST(QtUiWithoutWindow, ShowsBoxesAndRevealsNothing) {
    QtUi ui(nullptr);
    ui.RevealMainWindow();
    OnNextModal([](QWidget* box) {
        EXPECT_EQ(box->parentWidget(), nullptr);
        ClickBoxButton(box, QMessageBox::No);
    });
    EXPECT_EQ(ui.MessageBox("\r\nQuit?", kCaption, kBoxYesNoQuestion), kAnswerNo);
    test::ExpectModalsDone();
}

TEST_F(QtUiTest, RevealMainWindowShowsTheWindow) {
    // A QWidget starts hidden, so its being visible below can only come from the call.
    ASSERT_FALSE(window.isVisible());
    ui.RevealMainWindow();
    EXPECT_TRUE(window.isVisible());
}

// --- Input dialog ---

TEST_F(QtUiTest, InputLineReturnsWhatWasTypedUpToTheLimit) {
    QString prompt, startSelection;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "InputDialog");
        EXPECT_EQ(dialog->windowTitle(), "Larkpost");
        EXPECT_TRUE(dialog->isModal());
        if (auto* label = dialog->findChild<QLabel*>()) prompt = label->text();
        auto* edit = Child<QLineEdit>(dialog, "InputEdit");
        // Without the field there is nothing to type into, but the dialog must still be closed or
        // InputLine would not return.
        if (!edit) {
            test::CloseModal(dialog);
            return;
        }
        // Read before any key is sent, because typing replaces the selection.
        startSelection = edit->selectedText();
        // The selected start text gives way to the first key typed.
        QTest::keyClicks(edit, "NEWFOLDER12");
        ClickChild(dialog, "1");
    });
    // The eleven characters typed are cut to the limit of 8. Had "OLD" stayed in front of them,
    // the result would be "OLDNEWFO".
    EXPECT_EQ(ui.InputLine("Larkpost", "Enter new folder name:", "OLD", 8), "NEWFOLDE");
    EXPECT_EQ(prompt, "Enter new folder name:");
    EXPECT_EQ(startSelection, "OLD");
}

TEST_F(QtUiTest, InputLineKeepsCp437Text) {
    QString shown;
    OnNextModal([&](QWidget* dialog) {
        if (auto* edit = Child<QLineEdit>(dialog, "InputEdit")) shown = edit->text();
        ClickChild(dialog, "1");
    });
    // Goes in and comes back as the single byte 82 hex, although the field shows it as a Unicode
    // é. In UTF-8 the é would have come back as two bytes.
    EXPECT_EQ(ui.InputLine("Larkpost", "Enter new group name:", "Caf\x82", 20), "Caf\x82");
    EXPECT_EQ(shown, QString::fromUtf8("Café"));
}

TEST_F(QtUiTest, InputLineGivesNothingOnCancel) {
    // The Cancel button, whose object name is "2", and the Escape key. Text is typed before
    // either, so the test shows that it is dropped, and nullopt keeps a cancel apart from an empty
    // line accepted with OK.
    const std::function<void(QWidget*)> cancels[] = {
        [](QWidget* dialog) { ClickChild(dialog, "2"); },
        [](QWidget* dialog) { QTest::keyClick(Child<QLineEdit>(dialog, "InputEdit"), Qt::Key_Escape); },
    };
    for (const auto& cancel : cancels) {
        OnNextModal([&](QWidget* dialog) {
            QTest::keyClicks(Child<QLineEdit>(dialog, "InputEdit"), "typed");
            cancel(dialog);
        });
        EXPECT_EQ(ui.InputLine("Larkpost", "Enter search text", "", 255), std::nullopt);
    }
}

// --- File dialogs ---

class QtUiFileTest : public QtUiTest {
protected:
    QtUiFileTest() {
        // These four files and the folder below make up kEntries; change them together, or the
        // wait in ListedNames runs into its time-out.
        for (const char* name : {"LARK.QWK", "lark.qw1", "notes.txt", "NOTES"}) dir.Write(name, "x");
        dir.MakeDir("backup");
    }

    // The names the dialog lists, once it has read the whole directory.
    static std::set<std::string> ListedNames(QWidget* dialog, const std::string& directory) {
        // Reads the directory in the background and fills up as events are handled, hence the wait
        // below. The wait counts the rows of this model and not those of the view, so it ends at
        // five even when the pattern leaves only "backup" to be seen.
        auto* files = Child<QFileSystemModel>(dialog, "qt_filesystem_model");
        auto* view = Child<QListView>(dialog, "listView");
        if (!files || !view) return {};
        QString path = QString::fromStdString(directory);
        bool complete = QTest::qWaitFor([&] { return files->rowCount(files->index(path)) == kEntries; });
        EXPECT_TRUE(complete) << "the directory was never read";
        std::set<std::string> names;
        // The view's own model holds what is left after the pattern, and its root index is the
        // directory on show.
        QAbstractItemModel* shown = view->model();
        for (int row = 0; row < shown->rowCount(view->rootIndex()); ++row)
            names.insert(shown->index(row, 0, view->rootIndex()).data().toString().toStdString());
        return names;
    }

    // Types a name and presses the given button. When a part of the dialog is missing it closes
    // the dialog instead, so that the waiting call returns and the test fails rather than hangs.
    static void Choose(QWidget* dialog, const char* name, QDialogButtonBox::StandardButton button) {
        auto* edit = Child<QLineEdit>(dialog, "fileNameEdit");
        auto* buttons = Child<QDialogButtonBox>(dialog, "buttonBox");
        if (!edit || !buttons || !buttons->button(button)) {
            test::CloseModal(dialog);
            return;
        }
        edit->setText(name);
        buttons->button(button)->click();
    }

    static constexpr int kEntries = 5;
    test::TempDir dir;
};

struct ListCase {
    const char* name;
    const char* pattern;
    std::set<std::string> listed;
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

class QtUiFileList : public QtUiFileTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(QtUiFileList, OpenFileNameListsFilesByDosPattern) {
    std::set<std::string> listed;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "FileDialog");
        listed = ListedNames(dialog, dir.path());
        test::CloseModal(dialog);
    });
    // The dialog is closed without a choice, so only the names listed are of interest, not the
    // result.
    ui.OpenFileName(GetParam().pattern, dir.path());
    EXPECT_EQ(listed, GetParam().listed);
}

// Patterns match in any case and never hide a folder. "*.?w?" takes any extension of three
// characters with a w in the middle, so both QWK and qw1, and "*.*" also takes NOTES, which has no
// dot at all.
INSTANTIATE_TEST_SUITE_P(
    Patterns, QtUiFileList,
    ::testing::Values(ListCase{"PacketExtensions", "*.?w?", {"backup", "LARK.QWK", "lark.qw1"}},
                      ListCase{"EveryName", "*.*", {"backup", "LARK.QWK", "lark.qw1", "notes.txt", "NOTES"}},
                      ListCase{"ExtensionInAnyCase", "*.TXT", {"backup", "notes.txt"}},
                      ListCase{"NoMatchLeavesTheFolders", "*.wav", {"backup"}}),
    ::testing::PrintToStringParamName());

TEST_F(QtUiFileTest, OpenFileNameReturnsTheChosenFile) {
    OnNextModal([&](QWidget* dialog) {
        // Called for its wait alone: the name is chosen once the directory has been read.
        ListedNames(dialog, dir.path());
        Choose(dialog, "LARK.QWK", QDialogButtonBox::Open);
    });
    EXPECT_EQ(ui.OpenFileName("*.?w?", dir.path()), dir.File("LARK.QWK"));
}

TEST_F(QtUiFileTest, SaveFileNameReturnsTheTypedName) {
    OnNextModal([&](QWidget* dialog) {
        ListedNames(dialog, dir.path());
        Choose(dialog, "reply.txt", QDialogButtonBox::Save);
    });
    // Only the bare name was typed; the result has the directory in front. The file does not exist
    // yet, and saving does not ask for one that does.
    EXPECT_EQ(ui.SaveFileName("*.txt", dir.path()), dir.File("reply.txt"));
}

TEST_F(QtUiFileTest, FileDialogsGiveNothingOnCancel) {
    // A name is filled in before Cancel, so a dialog that returned its field regardless would be
    // caught.
    OnNextModal([&](QWidget* dialog) { Choose(dialog, "LARK.QWK", QDialogButtonBox::Cancel); });
    EXPECT_EQ(ui.OpenFileName("*.*", dir.path()), std::nullopt);
    OnNextModal([&](QWidget* dialog) { Choose(dialog, "new.txt", QDialogButtonBox::Cancel); });
    EXPECT_EQ(ui.SaveFileName("*.*", dir.path()), std::nullopt);
}

// --- Help box ---

TEST_F(QtUiTest, ShowHelpLinesShowsEachLineAndClosesOnOk) {
    const std::vector<std::string> lines = {"This dialog lets you pick taglines.", "", "Caf\x82 tips",
                                            "Click OK.", "Not online yet. :<"};
    std::vector<QString> shown;
    bool emptyLineTakesRoom = false;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "LPHELP");
        EXPECT_EQ(dialog->windowTitle(), "Larkpost Help");
        EXPECT_TRUE(dialog->isModal());
        // The labels are named by number from 150, one for each of the five lines. A missing label
        // adds nothing to shown, so the comparison after the call fails.
        for (int control = 150; control <= 154; ++control)
            if (auto* label = Child<QLabel>(dialog, QString::number(control))) shown.push_back(label->text());
        // 151 is the empty second line. It must be at least as high as a line of text, or the gap
        // between the paragraphs would close up.
        if (auto* empty = Child<QLabel>(dialog, "151"))
            emptyLineTakesRoom = empty->height() >= empty->fontMetrics().height();
        ClickChild(dialog, "1");
    });
    ui.ShowHelpLines(lines);
    EXPECT_EQ(shown, (std::vector<QString>{"This dialog lets you pick taglines.", "", QString::fromUtf8("Café tips"),
                                           "Click OK.", "Not online yet. :<"}));
    EXPECT_TRUE(emptyLineTakesRoom);
}

// --- Busy cursor ---

TEST(QtUiBusy, NestsAndLeavesOtherCursorsAlone) {
    auto shape = [] {
        const QCursor* cursor = QApplication::overrideCursor();
        return cursor ? cursor->shape() : Qt::BlankCursor;  // BlankCursor: none set
    };
    // Override cursors form one stack for the whole application. This one lies below those of the
    // Ui and has to come to light again whenever the Ui is no longer busy.
    QApplication::setOverrideCursor(Qt::IBeamCursor);  // someone else's
    {
        QtUi ui(nullptr);
        // The calls nest: two to set and two to clear bring the count from 0 to 2 and back, and
        // only the last one gives the cursor up. A third clear finds nothing to undo.
        ui.SetBusy(true);
        ui.SetBusy(true);
        EXPECT_EQ(shape(), Qt::WaitCursor);
        ui.SetBusy(false);
        EXPECT_EQ(shape(), Qt::WaitCursor) << "still busy once";
        ui.SetBusy(false);
        EXPECT_EQ(shape(), Qt::IBeamCursor);
        ui.SetBusy(false);
        EXPECT_EQ(shape(), Qt::IBeamCursor) << "a stray 'not busy' popped a cursor it never set";

        // Left busy on purpose, so that the end of the scope shows the destructor taking its
        // cursor back.
        ui.SetBusy(true);
        EXPECT_EQ(shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(shape(), Qt::IBeamCursor) << "a busy cursor outlived its Ui";
    // Takes away the test's own cursor; finding none set afterwards proves that nothing else was
    // left on the stack.
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(shape(), Qt::BlankCursor);
}

}  // namespace
}  // namespace lp
