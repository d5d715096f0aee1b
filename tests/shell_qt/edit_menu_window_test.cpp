// The Edit menu in the real window: Select All, Cut, Copy and Paste on the
// desktop clipboard, in the colour view over the hidden box as in the box.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qt/qt_cp437.h"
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

using test::ClickBoxButton;
using test::OnNextModal;

class EditMenuWindowTest : public test::WindowTest {
protected:
    std::unique_ptr<MainWindow> Start(std::vector<std::string> lines) {
        test::TestMessage message;
        message.lines = std::move(lines);
        PacketInWork({message});
        return WindowTest::Start();
    }
    static void Run(MainWindow& w, int id) {
        ASSERT_TRUE(w.action(id)->isEnabled()) << id;
        w.action(id)->trigger();
    }
};

TEST_F(EditMenuWindowTest, SelectAllAndCopyInTheColourViewTakeTheWholeText) {
    std::vector<std::string> lines;
    for (int i = 0; i < 400; ++i)
        lines.push_back("Line " + std::to_string(i) + " of a long message " + std::string(40, '-'));
    lines.push_back("Last \xC9\xCD\xBB line, byte 255 here:\xFF.");
    auto w = Start(lines);
    Run(*w, command::kColorText);
    ASSERT_FALSE(w->messageEdit().IsVisible());
    const std::string text = w->messageEdit().Text();
    ASSERT_GT(text.size(), 20000u);
    EXPECT_FALSE(w->action(command::kUndo)->isEnabled());

    Run(*w, command::kSelectAll);
    int start = -1, end = -1;
    w->messageEdit().GetSelection(&start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, w->messageEdit().TextLength());
    QGuiApplication::clipboard()->clear();
    Run(*w, command::kCopy);
    QString expected;
    for (int line = 0; line < w->messageEdit().LineCount(); ++line)
        expected += (line > 0 ? QStringLiteral("\n") : QString()) + ToQString(w->messageEdit().LineText(line));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected.toStdString());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QChar(0x00A0)));  // byte 255 kept, not a blank
    w->close();
}

TEST_F(EditMenuWindowTest, PasteIntoTheHiddenBoxComesThroughTheTableAndShows) {
    auto w = Start({"The message."});
    Run(*w, command::kColorText);
    QtEditBox& box = w->messageEdit();
    ASSERT_FALSE(box.IsVisible());
    box.SetSelection(box.TextLength(), box.TextLength());
    QGuiApplication::clipboard()->setText(QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                                            "e \xE2\x82\xAC 5\nNext"));
    Run(*w, command::kPaste);
    EXPECT_EQ(box.Text(), "The message.\r\nGr\x81\xE1"
                          "e ? 5\r\nNext");
    bool shown = false;
    for (const ColoredRun& run : w->bodyView().runs()) shown = shown || run.text.find("Next") != std::string::npos;
    EXPECT_TRUE(shown) << "the colour view does not show the pasted text";

    // Cut takes the selection out and puts it on the clipboard.
    box.SetSelection(4, 11);
    Run(*w, command::kCut);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "message");
    EXPECT_EQ(box.LineText(0), "The .");
    w->close();
}

TEST_F(EditMenuWindowTest, APastePastTheTypingLimitIsRefusedWhole) {
    auto w = Start({"Short."});
    QtEditBox& box = w->messageEdit();
    const std::string before = box.Text();
    QGuiApplication::clipboard()->setText(QString(EditBox::kTypingLimit, QChar('x')));
    Run(*w, command::kPaste);
    EXPECT_EQ(box.Text(), before);
    w->close();
}

}  // namespace
}  // namespace lp
