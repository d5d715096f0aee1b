// Import Ascii and Export Ascii in the real window, through the file
// dialogs: the pattern offered without regard to case beside "All files",
// the lines appended to the message in the colour view, the file written.
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "platform/files.h"
#include "qt/qt_edit_box.h"
#include "tables/command_ids.h"
#include "shell/main_window.h"
#include "view/body_view_widget.h"
#include "support/modal_driver.h"
#include "support/qwk_writer.h"
#include "support/temp_dir.h"
#include "support/window_test.h"

namespace lp {
namespace {

using test::Child;
using test::ClickBoxButton;
using test::OnNextModal;

class ImportExportWindowTest : public test::WindowTest {
protected:
    ImportExportWindowTest() {
        test::TestMessage message;
        message.from = "QUILL";
        message.lines = {"First line", "Second line", "Third line"};
        PacketInWork({message});
    }

    // The regular files the dialog lists in the program directory.
    std::set<std::string> Listed(QWidget* dialog) {
        auto* files = Child<QFileSystemModel>(dialog, "qt_filesystem_model");
        auto* view = Child<QListView>(dialog, "listView");
        if (!files || !view) return {};
        const QString path = QString::fromStdString(dir.path());
        EXPECT_TRUE(QTest::qWaitFor([&] { return files->rowCount(files->index(path)) >= 3; }));
        QTest::qWait(50);
        std::set<std::string> names;
        QAbstractItemModel* shown = view->model();
        for (int row = 0; row < shown->rowCount(view->rootIndex()); ++row) {
            const std::string name = shown->index(row, 0, view->rootIndex()).data().toString().toStdString();
            if (FileExists(dir.File(name))) names.insert(name);
        }
        return names;
    }

    static void Choose(QWidget* dialog, const std::string& name, QDialogButtonBox::StandardButton button) {
        auto* edit = Child<QLineEdit>(dialog, "fileNameEdit");
        auto* buttons = Child<QDialogButtonBox>(dialog, "buttonBox");
        if (!edit || !buttons || !buttons->button(button)) return test::CloseModal(dialog);
        edit->setText(QString::fromStdString(name));
        buttons->button(button)->click();
    }
};

TEST_F(ImportExportWindowTest, ImportInTheColourViewAppendsAndTheNextDialogOffersItsExtension) {
    dir.Write("NOTES.DOC", "Imported one\r\nImported two\nImported three\r\n");
    dir.Write("letter.txt", "x\r\n");
    dir.Write("SHOUT.TXT", "x\r\n");
    auto w = Start();
    w->action(command::kColorText)->trigger();
    const std::string header = w->state().header().from;

    std::set<std::string> offered, everything;
    QStringList types;
    OnNextModal([&](QWidget* dialog) {
        offered = Listed(dialog);
        auto* combo = Child<QComboBox>(dialog, "fileTypeCombo");
        for (int i = 0; i < combo->count(); ++i) types << combo->itemText(i);
        combo->setCurrentIndex(1);
        emit combo->activated(1);
        everything = Listed(dialog);
        Choose(dialog, "NOTES.DOC", QDialogButtonBox::Open);
    });
    w->action(command::kImportAscii)->trigger();
    EXPECT_EQ(types, (QStringList{"*.txt", "All files (*)"}));
    EXPECT_EQ(offered, (std::set<std::string>{"letter.txt", "SHOUT.TXT"}));
    EXPECT_TRUE(everything.contains("NOTES.DOC"));

    QtEditBox& box = w->messageEdit();
    EXPECT_FALSE(box.IsVisible());
    EXPECT_EQ(box.LineText(2), "Third line");
    EXPECT_EQ(box.LineText(3), "Imported one");
    EXPECT_EQ(box.LineText(5), "Imported three");
    EXPECT_EQ(w->state().header().from, header);
    // The colour view scrolls to the end of what the box now holds.
    EXPECT_EQ(w->bodyScroll().lineCount, box.LineCount());
    bool shown = false;
    for (const ColoredRun& run : w->bodyView().runs()) shown = shown || run.text.starts_with("Imported three");
    EXPECT_TRUE(shown);
    EXPECT_EQ(w->state().settings.importPattern, "*.DOC");

    // Export: the dialog now offers *.DOC; the file gets every line and CR LF.
    QStringList exportTypes;
    OnNextModal([&](QWidget* dialog) {
        auto* combo = Child<QComboBox>(dialog, "fileTypeCombo");
        for (int i = 0; i < combo->count(); ++i) exportTypes << combo->itemText(i);
        Choose(dialog, "OUT.DOC", QDialogButtonBox::Save);
    });
    w->action(command::kExportAscii)->trigger();
    EXPECT_EQ(exportTypes.value(0), "*.DOC");
    EXPECT_EQ(ReadWholeFile(dir.File("OUT.DOC")),
              "First line\r\nSecond line\r\nThird line\r\nImported one\r\nImported two\r\nImported three\r\n\r\n");
    w->close();
}

}  // namespace
}  // namespace lp
