// A Ctrl-A message, a pipe-code message and a 256-colour ANSI message in the
// real window, offscreen: the view each is drawn by, and the colours on
// screen.
#include <QImage>
#include <QScrollBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <string>

#include "qt/qt_edit_box.h"
#include "shell/main_window.h"
#include "support/modal_driver.h"
#include "support/window_test.h"
#include "view/body_view_widget.h"
#include "view/layout.h"
#include "view/renderers.h"

namespace lp {
namespace {

using test::Child;

class CodedViewsWindowTest : public test::WindowTest {
protected:
    CodedViewsWindowTest() {
        test::TestMessage ctrlA, pipe, ansi;
        ctrlA.lines = {"\x01h\x01yYellow title\x01n", "plain grey"};
        pipe.lines = {"|14|17On blue", "a | b"};
        ansi.lines = {"\x1B[38;5;196mcube red\x1B[0m", "\x1B[48;2;10;200;30m    \x1B[0m"};
        PacketInWork({ctrlA, pipe, ansi});
    }
    static void Next(MainWindow& w) { Child<QToolButton>(w.client(), "501")->click(); }
    // The colour in the middle of a cell of the body view, as painted.
    static QColor CellColor(MainWindow& w, int row, int column) {
        const QImage image = w.bodyView().grab().toImage();
        return image.pixelColor(kTextLeft + kCellWidth * column + 1,
                                kFirstRowTop - kHeaderHeight + kCellHeight * row + kCellHeight / 2);
    }
};

TEST_F(CodedViewsWindowTest, EachDialectIsDrawnByItsViewInItsColours) {
    auto w = Start();
    ASSERT_TRUE(w->state().hasCtrlACodes);
    ASSERT_TRUE(w->bodyView().isVisible());
    EXPECT_TRUE(w->scrollBar().isVisible());
    EXPECT_FALSE(w->messageEdit().widget()->isVisible());
    // The box keeps the codes; only the view reads them.
    EXPECT_EQ(w->messageEdit().LineText(1), "plain grey");
    EXPECT_EQ(w->bodyView().runs(),
              (std::vector<ColoredRun>{{0, 0, "Yellow title", 14, 0, {}, {}}, {1, 0, "plain grey", 7, 0, {}, {}}}));

    Next(*w);
    ASSERT_TRUE(w->state().hasPipeCodes);
    EXPECT_FALSE(w->state().hasCtrlACodes);
    EXPECT_EQ(w->bodyView().runs(),
              (std::vector<ColoredRun>{{0, 0, "On blue", 14, 1, {}, {}}, {1, 0, "a | b", 14, 1, {}, {}}}));
    EXPECT_EQ(CellColor(*w, 1, 1), QColor(0, 0, 128));  // the blank of "a | b" on palette blue

    Next(*w);
    ASSERT_TRUE(w->state().hasAnsiCodes);
    EXPECT_FALSE(w->state().hasPipeCodes);
    const auto& runs = w->bodyView().runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "cube red");
    EXPECT_EQ(runs[0].foregroundRgb, (Rgb{255, 0, 0}));
    EXPECT_EQ(runs[1].backgroundRgb, (Rgb{10, 200, 30}));
    // The true colour, not the palette colour nearest to it.
    EXPECT_EQ(CellColor(*w, 1, 2), QColor(10, 200, 30));
    w->close();
}

}  // namespace
}  // namespace lp
