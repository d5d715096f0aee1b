// A long message in the real window, as the user meets it: drawn in colour,
// then in the edit box, which holds exactly the message's text with the
// caret at its end in view; typing there shows in the colour view; and the
// tagline grab offers the tagline under the last tearline, however far from
// the end it stands.
#include <QMessageBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/text.h"
#include "qt/qt_cp437.h"
#include "qt/qt_edit_box.h"
#include "shell/main_window.h"
#include "support/modal_driver.h"
#include "support/qwk_writer.h"
#include "support/window_test.h"
#include "tables/command_ids.h"
#include "view/body_view_widget.h"
#include "view/renderers.h"

namespace lp {
namespace {

using test::Child;
using test::ClickChild;
using test::OnNextModal;

// Lines of every kind of byte a body line may hold: glyphs of the control
// bytes, a lone CR and LF, the box drawing and the top of the table.
std::vector<std::string> LongBody(int lines) {
    std::vector<std::string> body;
    for (int i = 0; i < lines; ++i) {
        std::string line = "Line " + std::to_string(i) + ": ";
        if (i % 5 == 1) line += "\x01\x0E\x1B\x7F";
        if (i % 5 == 2) line += "a\rb\nc";
        if (i % 5 == 3) line += "\xB0\xB1\xDB\xC9\xCD\xBB\xFF";
        if (i % 5 == 4) line += "> a quote";
        body.push_back(line);
    }
    return body;
}

test::TestMessage Message(std::vector<std::string> lines) {
    test::TestMessage m;
    m.lines = std::move(lines);
    return m;
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class LongMessageWindowTest : public test::WindowTest {
protected:
    std::unique_ptr<MainWindow> Open(const std::vector<test::TestMessage>& messages) {
        PacketInWork(messages);
        std::unique_ptr<MainWindow> window = Start();
        window->resize(712 + window->width() - window->client()->width(),
                       474 + window->height() - window->client()->height());
        return window;
    }
};

TEST_F(LongMessageWindowTest, TheEditBoxHoldsTheMessageOnceShownWithTheCaretAtItsEnd) {
    const std::vector<std::string> lines = LongBody(3000);
    std::unique_ptr<MainWindow> w = Open({Message(lines)});
    ASSERT_TRUE(w->state().messageOnShow);
    ASSERT_EQ(w->state().settings.colorTextView, 1);
    const std::vector<ColoredRun>& runs = w->bodyView().runs();
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front().text, lines[0]);

    ASSERT_TRUE(w->RunCommand(command::kEditBox));
    QPlainTextEdit* box = w->messageEdit().widget();
    ASSERT_TRUE(box->isVisible());
    EXPECT_FALSE(w->bodyView().isVisible());
    // Each line a paragraph of its glyphs, and the empty line behind the
    // last line's break.
    QTextDocument* document = box->document();
    ASSERT_EQ(document->blockCount(), static_cast<int>(lines.size()) + 1);
    QTextBlock block = document->firstBlock();
    for (const std::string& line : lines) {
        ASSERT_EQ(FromQString(block.text()), line) << block.blockNumber();
        block = block.next();
    }
    EXPECT_EQ(block.text(), QString());
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    EXPECT_EQ(w->messageEdit().Text(), text);
    EXPECT_FALSE(w->messageEdit().IsModified());
    // The caret behind the text, in view, the bar at its end.
    EXPECT_EQ(box->textCursor().position(), document->characterCount() - 1);
    EXPECT_TRUE(box->viewport()->rect().contains(box->cursorRect()));
    EXPECT_EQ(box->verticalScrollBar()->value(), box->verticalScrollBar()->maximum());
    EXPECT_GT(box->verticalScrollBar()->maximum(), 0);

    // Back in colour and on to the edit box again: the same.
    ASSERT_TRUE(w->RunCommand(command::kColorText));
    EXPECT_EQ(w->bodyView().runs().front().text, lines[0]);
    ASSERT_TRUE(w->RunCommand(command::kEditBox));
    EXPECT_EQ(document->blockCount(), static_cast<int>(lines.size()) + 1);
    EXPECT_EQ(w->messageEdit().Text(), text);
    w->close();
}

TEST_F(LongMessageWindowTest, WhatIsTypedInTheEditBoxShowsInTheColourView) {
    const std::vector<std::string> lines = LongBody(2000);
    std::unique_ptr<MainWindow> w = Open({Message(lines)});
    ASSERT_TRUE(w->RunCommand(command::kEditBox));
    QPlainTextEdit* box = w->messageEdit().widget();
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(box, "New ");
    EXPECT_EQ(w->messageEdit().LineText(0), "New " + lines[0]);

    ASSERT_TRUE(w->RunCommand(command::kColorText));
    ASSERT_FALSE(w->bodyView().runs().empty());
    EXPECT_EQ(w->bodyView().runs().front().text, "New " + lines[0]);
    // Scrolled to its end, the colour view shows the last lines as they are.
    for (QScrollBar& bar = w->scrollBar(); bar.value() < bar.maximum();)
        bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(w->bodyScroll().lineCount, static_cast<int>(lines.size()) + 1);
    const std::vector<ColoredRun>& runs = w->bodyView().runs();
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().text, lines.back());
    w->close();
}

// The tearline is the last one of the message: the one far below another,
// and the one far above the end when it is the only one.
TEST_F(LongMessageWindowTest, TheGrabOffersTheTaglineUnderTheLastTearline) {
    const std::vector<std::string> twoTags =
        Joined(Joined({"Early text.", "---", " \xFE LP 1.15 \xFE The early tag."}, LongBody(3000)),
               {"--- Larkpost", " * LP 1.15 * The late tag.", "", "A postscript."});
    const std::vector<std::string> tagOnTop = Joined({"--", "---", " \xFE LP \xFE High up."}, LongBody(3000));
    std::unique_ptr<MainWindow> w = Open({Message({"Nothing to steal here."}), Message(twoTags), Message(tagOnTop)});
    for (const char* tag : {"The late tag.", "High up."}) {
        std::string offered;
        OnNextModal([&](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), "STEALTAG");
            offered = FromQString(Child<QLineEdit>(dialog, "101")->text());
            ClickChild(dialog, "2");  // Cancel
        });
        ASSERT_TRUE(w->RunCommand(command::kNext));
        EXPECT_EQ(offered, tag);
    }
    w->close();
}

}  // namespace
}  // namespace lp
