// Reading the demo packet in the real main window, offscreen.
#include <QComboBox>
#include <QImage>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "formats/text.h"
#include "qt/qt_edit_box.h"
#include "compose/taglines.h"
#include "shell/main_window.h"
#include "support/demo_packet.h"
#include "support/modal_driver.h"
#include "support/qwk_writer.h"
#include "support/temp_dir.h"
#include "view/body_view_widget.h"
#include "view/renderers.h"

namespace lp {
namespace {

using test::Child;
using test::ClickBoxButton;
using test::ClickChild;
using test::OnNextModal;

class ReadingWindowTest : public ::testing::Test {
protected:
    void TearDown() override { test::ExpectModalsDone(); }

    ReadingWindowTest() { dir.Write("lp.tag", DefaultTaglineFile()); }

    std::unique_ptr<MainWindow> OpenDemo() {
        dir.MakeDir("QWK");
        EXPECT_TRUE(test::WriteDemoPacket(dir.File("QWK")));
        OnNextModal([](QWidget* manager) { ClickChild(manager, "1"); });
        auto window = std::make_unique<MainWindow>(MainWindowOptions{dir.path(), true});
        window->SetupMainWindow();
        // Two demo messages carry a tagline; these tests read, they do not steal.
        window->state().settings.askGrabOff = 1;
        window->resize(712 + window->width() - window->client()->width(),
                       474 + window->height() - window->client()->height());
        return window;
    }

    // One message to ALL of lines "Line 0", "Line 1", ... kept in WORK.
    std::unique_ptr<MainWindow> OpenLongMessage(int lines) {
        test::TestMessage longOne;
        longOne.to = "ALL";
        longOne.lines.clear();
        for (int i = 0; i < lines; ++i) longOne.lines.push_back("Line " + std::to_string(i));
        dir.Write("WORK/CONTROL.DAT", test::ControlDat({}));
        dir.Write("WORK/MESSAGES.DAT", test::MessageFile({longOne}));
        OnNextModal([](QWidget* box) { ClickBoxButton(box, QMessageBox::No); });  // keep WORK
        auto window = std::make_unique<MainWindow>(MainWindowOptions{dir.path(), true});
        window->SetupMainWindow();
        window->resize(712 + window->width() - window->client()->width(),
                       474 + window->height() - window->client()->height());
        return window;
    }

    std::string From(MainWindow& w) { return TrimTrailingBlanks(w.state().settings.header.from); }

    void Click(MainWindow& w, int id) { Child<QToolButton>(w.client(), QString::number(id))->click(); }

    test::TempDir dir;
};

TEST_F(ReadingWindowTest, WalksPersonalThenEverything) {
    auto w = OpenDemo();
    ASSERT_EQ(w->state().viewMode, ViewMode::kPersonal);
    EXPECT_EQ(From(*w), "MARY JONES");  // the first personal message
    Click(*w, 501);
    EXPECT_EQ(From(*w), "DAVE WILSON");
    QString text;
    OnNextModal([&](QWidget* box) {
        text = static_cast<QMessageBox*>(box)->text();
        ClickBoxButton(box, QMessageBox::Ok);
    });
    Click(*w, 501);  // past the last personal message
    EXPECT_EQ(text, "\n\nEnd of personal messages.");
    EXPECT_EQ(w->state().viewMode, ViewMode::kOther);
    EXPECT_EQ(From(*w), "SAM SYSOP");
    EXPECT_TRUE(w->action(401)->isChecked());  // the menu keeps its tick
    for (int i = 0; i < 7; ++i) Click(*w, 501);
    EXPECT_EQ(From(*w), "TOM HALL");  // the last of eight
    EXPECT_TRUE(w->RunCommand(408));
    EXPECT_EQ(From(*w), "SAM SYSOP");
    EXPECT_TRUE(w->RunCommand(402));
    EXPECT_TRUE(w->action(402)->isChecked());
    EXPECT_TRUE(w->RunCommand(411));
    EXPECT_EQ(From(*w), "TOM HALL");  // the last message to ALL
    w->close();
}

TEST_F(ReadingWindowTest, SelectorsLandOnTheirMessage) {
    auto w = OpenDemo();
    auto* messages = Child<QComboBox>(w->client(), "534");
    ASSERT_EQ(messages->count(), 8);
    messages->setCurrentIndex(5);
    emit messages->activated(5);
    EXPECT_EQ(From(*w), "JOHN SMITH");
    EXPECT_EQ(w->state().viewMode, ViewMode::kOther);
    auto* conferences = Child<QComboBox>(w->client(), "532");
    int swap = conferences->findText("Swap Shop - 2 : 2");
    ASSERT_GE(swap, 0);
    emit conferences->activated(swap);
    EXPECT_EQ(From(*w), "DAVE WILSON");  // the first of that conference
    EXPECT_EQ(messages->currentIndex(), 4);
    w->close();
}

// The quoted line of the demo's personal message is drawn in the quote
// colour, the plain lines in the message colour.
TEST_F(ReadingWindowTest, QuotedLineIsDrawnInTheQuoteColour) {
    auto w = OpenDemo();
    ASSERT_EQ(From(*w), "MARY JONES");
    BodyViewWidget& body = w->bodyView();
    ASSERT_TRUE(body.isVisible());
    QImage image = body.grab().toImage();
    auto rowHas = [&](int row, QColor color) {
        int top = kFirstRowTop - 59 + 12 * row;
        for (int y = top; y < top + 12; ++y)
            for (int x = 0; x < 400; ++x)
                if (image.pixelColor(x, y) == color) return true;
        return false;
    };
    QColor quote(0, 128, 128), message(255, 255, 255);
    EXPECT_TRUE(rowHas(2, quote));   // "JS> Which init string..."
    EXPECT_FALSE(rowHas(2, message));
    EXPECT_TRUE(rowHas(0, message)); // "Hi John,"
    EXPECT_FALSE(rowHas(0, quote));
    w->close();
}

TEST_F(ReadingWindowTest, ScrollingALongMessageAndItsRefusals) {
    auto window = OpenLongMessage(120);
    MainWindow& w = *window;
    QScrollBar& bar = w.scrollBar();
    bar.triggerAction(QAbstractSlider::SliderSingleStepSub);  // at the top: refused
    EXPECT_EQ(w.bodyScroll().topLine, 0);
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    int page = w.bodyScroll().pageRows;
    EXPECT_EQ(w.bodyScroll().topLine, page - 1);
    EXPECT_EQ(bar.value(), page - 1);
    EXPECT_EQ(w.bodyView().runs().front().text, "Line " + std::to_string(page - 1));
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(w.bodyView().runs().front().text, "Line " + std::to_string(page));
    w.close();
}

TEST_F(ReadingWindowTest, AQuotedTextScrollsToItsEndAndTheCaretIsInView) {
    auto window = OpenLongMessage(60);
    MainWindow& w = *window;

    // The whole message quoted from the edit box, then more written below.
    ASSERT_TRUE(w.RunCommand(259));
    OnNextModal([](QWidget* box) { ClickBoxButton(box, QMessageBox::Yes); });  // quote it all
    ASSERT_TRUE(w.RunCommand(416));
    auto* box = qobject_cast<QPlainTextEdit*>(w.messageEdit().widget());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->viewport()->rect().contains(box->cursorRect())) << "the caret is out of sight";
    w.messageEdit().Append("My answer, at the very end.");

    // The colour view scrolls the text in the box, to its last line.
    ASSERT_TRUE(w.RunCommand(258));
    QScrollBar& bar = w.scrollBar();
    for (int i = 0; i < 20; ++i) bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(w.bodyScroll().lineCount, w.messageEdit().LineCount());
    ASSERT_FALSE(w.bodyView().runs().empty());
    EXPECT_EQ(w.bodyView().runs().back().text, "My answer, at the very end.");
    w.close();
}

TEST_F(ReadingWindowTest, CodedMessagesUseTheirRenderer) {
    auto w = OpenDemo();
    EXPECT_TRUE(w->RunCommand(403));
    Click(*w, 501);
    Click(*w, 501);  // the @X message
    ASSERT_TRUE(w->state().hasAtXCodes);
    const auto& runs = w->bodyView().runs();
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front().text, "White on blue");
    EXPECT_EQ(runs.front().foreground, 15);
    EXPECT_EQ(runs.front().background, 1);
    EXPECT_TRUE(w->RunCommand(259));  // the edit box leaves the coded drawing in place
    EXPECT_TRUE(w->bodyView().isVisible());
    Click(*w, 501);  // ANSI
    ASSERT_TRUE(w->state().hasAnsiCodes);
    EXPECT_TRUE(w->bodyView().isVisible());
    Click(*w, 501);  // plain text in the edit box
    EXPECT_FALSE(w->bodyView().isVisible());
    EXPECT_TRUE(w->messageEdit().widget()->isVisible());
    EXPECT_EQ(w->messageEdit().LineText(0), "DW> Are you bringing the 2400 baud modem?");
    w->close();
}

}  // namespace
}  // namespace lp
