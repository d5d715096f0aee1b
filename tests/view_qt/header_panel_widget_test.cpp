#include "view/header_panel_widget.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "state/app_state.h"

namespace lp {
namespace {

const QColor kBlue(0, 0, 128), kWhite(255, 255, 255), kYellow(255, 255, 0), kMagenta(255, 0, 255);

AppState SampleState() {
    AppState state;
    HeaderFields& h = state.settings.header;
    h.status = "*";
    h.num = "1234   ";
    h.date = "03-15-94";
    h.time = "21:07";
    h.to = "JOHN SMITH";
    h.from = "SYSOP";
    h.subj = "Re: Hello";
    h.ref = "1200";
    state.viewMode = ViewMode::kOther;
    state.totalCount = 20;
    state.messageOnShow = true;
    state.settings.currentPosition = 5;
    return state;
}

QImage Grab(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// How many pixels of colour lie in the rectangle.
int CountIn(const QImage& image, const QRect& area, const QColor& colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour) ++count;
    return count;
}

TEST(HeaderPanelWidget, PaintsTheBluePanelWithWhiteLabelsAndMagentaSender) {
    AppState state = SampleState();
    HeaderPanelWidget widget(state, {});
    EXPECT_EQ(widget.objectName(), "HeaderPanel");
    widget.resize(640, 59);
    QImage image = Grab(widget);
    ASSERT_EQ(image.size(), QSize(640, 59));
    EXPECT_EQ(image.pixelColor(0, 0), kBlue);
    EXPECT_EQ(image.pixelColor(576, 58), kBlue);   // the panel's last column and row
    EXPECT_NE(image.pixelColor(577, 0), kBlue);    // the strip under the button bar is not panel
    EXPECT_GT(CountIn(image, QRect(10, 4, 32, 12), kWhite), 10);      // "Date"
    EXPECT_GT(CountIn(image, QRect(75, 30, 40, 12), kMagenta), 10);   // "SYSOP"
    EXPECT_EQ(CountIn(image, QRect(75, 30, 40, 12), kYellow), 0);
    EXPECT_GT(CountIn(image, QRect(365, 43, 13 * 8, 12), kYellow), 10);  // "Private, Read"
}

TEST(HeaderPanelWidget, GlyphsStayInTheirCellsOnThirteenPixelRows) {
    AppState state = SampleState();
    HeaderPanelWidget widget(state, {});
    widget.resize(640, 59);
    QImage image = Grab(widget);
    const int rows[] = {4, 17, 30, 43};
    // Left labels and values: every lit pixel lies within a 12-row cell of
    // its row, and every row has some.
    for (int y = 0; y < 59; ++y) {
        bool inCell = false;
        for (int top : rows) inCell = inCell || (y >= top && y < top + 12);
        if (inCell) continue;
        EXPECT_EQ(CountIn(image, QRect(0, y, 577, 1), kBlue), 577) << "row " << y;
    }
    for (int top : rows) EXPECT_GT(CountIn(image, QRect(10, top, 32, 12), kWhite), 5) << top;
}

TEST(HeaderPanelWidget, ShowsOnlyLabelsWithoutMessagesAndFollowsTheState) {
    AppState state = SampleState();
    state.totalCount = 0;
    HeaderPanelWidget widget(state, {});
    widget.resize(640, 59);
    QImage empty = Grab(widget);
    EXPECT_EQ(CountIn(empty, empty.rect(), kYellow), 0);
    EXPECT_EQ(CountIn(empty, empty.rect(), kMagenta), 0);
    EXPECT_GT(CountIn(empty, QRect(300, 43, 48, 12), kWhite), 10);  // "Status"

    state.totalCount = 20;  // a load: the next paint shows the message
    QImage shown = Grab(widget);
    EXPECT_GT(CountIn(shown, QRect(75, 30, 40, 12), kMagenta), 10);
}

TEST(HeaderPanelWidget, NarrowClientKeepsTheTextsPastThePanel) {
    AppState state = SampleState();
    HeaderPanelWidget widget(state, {});
    widget.resize(300, 59);  // the panel ends at 236
    QImage image = Grab(widget);
    EXPECT_EQ(image.pixelColor(236, 0), kBlue);
    EXPECT_NE(image.pixelColor(237, 0), kBlue);
    // "Num" at 300 is off the widget; the sender still shows in full inside the panel.
    EXPECT_GT(CountIn(image, QRect(75, 30, 40, 12), kMagenta), 10);
}

TEST(HeaderPanelWidget, PressesAreHandedOnByButton) {
    AppState state = SampleState();
    std::vector<HeaderClick> clicks;
    HeaderPanelWidget widget(state, [&](HeaderClick c) { clicks.push_back(c); });
    widget.resize(800, 59);
    widget.show();
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(100, 58));
    QTest::mouseClick(&widget, Qt::RightButton, {}, QPoint(20, 0));
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(780, 10));  // right of the panel
    QTest::mouseClick(&widget, Qt::MiddleButton, {}, QPoint(100, 10));
    EXPECT_EQ(clicks, (std::vector<HeaderClick>{HeaderClick::kShowEditBox, HeaderClick::kShowColorText,
                                                HeaderClick::kShowEditBox}));
}

}  // namespace
}  // namespace lp
