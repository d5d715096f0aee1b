// Print Buffer in the real window: PRINT from F4 and from its menu item,
// print.txt in the program directory, and the job read back from the PDF
// file the printer writes in place of a printer.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/files.h"
#include "qt/qt_edit_box.h"
#include "qt/qt_printer.h"
#include "shell/main_window.h"
#include "state/app_state.h"
#include "support/modal_driver.h"
#include "support/qwk_writer.h"
#include "support/temp_dir.h"
#include "support/window_test.h"

namespace lp {
namespace {

using test::Child;
using test::ClickBoxButton;
using test::ClickChild;
using test::OnNextModal;

// 1,000 characters without a blank: 0123456789 a hundred times.
std::string LongLine() {
    std::string line;
    for (int i = 0; i < 100; ++i) line += "0123456789";
    return line;
}

class PrintWindowTest : public test::WindowTest {
protected:
    PrintWindowTest() {
        test::TestMessage message;
        message.from = "QUILL";
        message.lines = {"Hello printer", "Box \xC9\xCD\xBB done"};
        PacketInWork({message});
    }

    // Jobs go to a PDF the test reads back.
    std::unique_ptr<MainWindow> Start() {
        auto window = WindowTest::Start();
        window->printer().SetPdfOutput(dir.File("job.pdf"));
        return window;
    }

    // The PDF's text as pdftotext lays it out; empty when it cannot be read.
    std::string PdfText() {
        QProcess reader;
        reader.start(QStringLiteral("pdftotext"),
                     {QStringLiteral("-layout"), QString::fromStdString(dir.File("job.pdf")), QStringLiteral("-")});
        if (!reader.waitForFinished(20000) || reader.exitCode() != 0) return {};
        return reader.readAllStandardOutput().toStdString();
    }

    static int Count(const std::string& text, const std::string& part) {
        int count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }
};

TEST_F(PrintWindowTest, F4PrintsTheBodyOnceWhateverTheOptionsSay) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (Debian poppler-utils) is not installed";
    auto w = Start();
    {
        // A composed line of 1,000 characters below the message.
        SystemInsertion composing(w->state());
        w->messageEdit().Append(LongLine() + "\r\n");
    }
    OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "PRINT");
        EXPECT_EQ(dialog->windowTitle(), "Print Message");
        EXPECT_FALSE(Child<QCheckBox>(dialog, "101")->isChecked());
        EXPECT_EQ(Child<QCheckBox>(dialog, "101")->text(), "Print Message Header");
        EXPECT_TRUE(Child<QCheckBox>(dialog, "102")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(dialog, "103")->isChecked());
        EXPECT_EQ(Child<QLineEdit>(dialog, "111")->text(), "1");
        for (const char* frame : {"105", "107", "108"}) Child(dialog, frame);
        // Neither is read: the header stays off the page, one copy comes out.
        Child<QCheckBox>(dialog, "101")->setChecked(true);
        Child<QLineEdit>(dialog, "111")->setText("3");
        ClickChild(dialog, "1");
    });
    QApplication::setActiveWindow(w.get());
    QTest::keyClick(w.get(), Qt::Key_F4);

    EXPECT_EQ(ReadWholeFile(dir.File("print.txt")),
              "Hello printer\r\nBox \xC9\xCD\xBB done\r\n" + LongLine() + "\r\n\r\n");
    const std::string text = PdfText();
    ASSERT_FALSE(text.empty()) << "no PDF text";
    EXPECT_EQ(Count(text, "Hello printer"), 1);
    EXPECT_EQ(Count(text, "QUILL"), 0);
    EXPECT_EQ(Count(text, "Box \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 done"), 1);  // CP437 through the table
    // The long line wraps into rows of about 80 and reads back whole.
    std::string joined;
    size_t longestRow = 0;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
        std::string row = text.substr(start, end - start);
        row.erase(0, row.find_first_not_of(' '));
        if (row.empty() || row[0] != '0') continue;
        row.erase(row.find_last_not_of(" \f") + 1);
        longestRow = std::max(longestRow, row.size());
        joined += row;
    }
    EXPECT_EQ(joined, LongLine());
    EXPECT_GE(longestRow, 76u);
    EXPECT_LE(longestRow, 84u);
    w->close();
}

TEST_F(PrintWindowTest, CancelFromTheMenuPrintsNothingAndHelpShowsFiveEmptyLines) {
    auto w = Start();
    ASSERT_TRUE(w->action(104)->isEnabled());
    std::vector<QString> help;
    OnNextModal([](QWidget* dialog) { ClickChild(dialog, "205"); });
    OnNextModal([&](QWidget* lphelp) {
        EXPECT_EQ(lphelp->objectName(), "LPHELP");
        for (int id = 150; id <= 154; ++id) help.push_back(Child<QLabel>(lphelp, QString::number(id))->text());
        test::CloseModal(lphelp);
    });
    OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "PRINT");
        ClickChild(dialog, "2");
    });
    w->action(104)->trigger();
    EXPECT_EQ(help, std::vector<QString>(5));
    EXPECT_FALSE(FileExists(dir.File("print.txt")));
    EXPECT_FALSE(FileExists(dir.File("job.pdf")));
    w->close();
}

TEST_F(PrintWindowTest, WithoutADefaultPrinterAMessageSaysSo) {
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a default printer";
    auto w = Start();
    w->printer().SetPdfOutput({});
    QString said;
    OnNextModal([](QWidget* dialog) { ClickChild(dialog, "1"); });
    OnNextModal([&](QWidget* box) {
        said = static_cast<QMessageBox*>(box)->text();
        ClickBoxButton(box, QMessageBox::Ok);
    });
    w->action(104)->trigger();
    EXPECT_EQ(said, "\nNo default printer is set up, so nothing was printed.");
    EXPECT_TRUE(FileExists(dir.File("print.txt")));
    w->close();
}

}  // namespace
}  // namespace lp
