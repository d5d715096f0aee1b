#include "view/colors_dialog.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "formats/settings.h"
#include "qt/qt_ui.h"
#include "view/qt_view_dialogs.h"
#include "support/fake_ports.h"
#include "support/modal_driver.h"

namespace lp {
namespace {

using test::Child;
using test::ClickBoxButton;
using test::ClickChild;
using test::OnNextModal;

// The centre of a swatch, in the dialog's pixels; the cross meets there too.
QPoint CentreOf(int color) {
    PixelRect r = SwatchRect(color);
    return {kPickFrameLeft + (r.left + r.right) / 2, kPickFrameTop + (r.top + r.bottom) / 2};
}

// What the user sees at the centre of a swatch, as "#rrggbb".
std::string SeenAt(QWidget* dialog, int color) {
    QImage image = dialog->grab().toImage();
    return image.pixelColor(CentreOf(color) * image.devicePixelRatio()).name().toStdString();
}

std::string PaletteColor(int color) {
    return QColor(kPalette[color].red, kPalette[color].green, kPalette[color].blue).name().toStdString();
}
constexpr const char* kBlack = "#000000";
constexpr const char* kWhite = "#ffffff";

// A real click, delivered through the window as a mouse would, so it lands
// on whatever widget lies under the point.
void ClickAt(QWidget* dialog, QPoint where) {
    QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, where);
}

class ColorsDialogTest : public ::testing::Test {
protected:
    ColorsDialogTest() { StoreViewColors({1, 14, 11, 12}, settings); }
    void TearDown() override { test::ExpectModalsDone(); }

    Settings settings;
    ViewColors colors{7, 7, 7, 7};
    QtUi ui{nullptr};
    test::RecordingSound sound;
    QtViewDialogs dialogs{nullptr, ui, sound};
};

TEST_F(ColorsDialogTest, OpensWithTheStoredColoursOnTheMessageSection) {
    QString name, title;
    bool messageChecked = false;
    ViewColors shown;
    std::string messageSwatch, quoteSwatch;
    OnNextModal([&](QWidget* dialog) {
        name = dialog->objectName();
        title = dialog->windowTitle();
        messageChecked = Child<QRadioButton>(dialog, "109")->isChecked();
        EXPECT_EQ(Child<QGroupBox>(dialog, "222")->title(), "Pick Colors");
        EXPECT_EQ(Child<QGroupBox>(dialog, "101")->title(), "Section");
        for (const char* id : {"108", "110", "111", "529", "205", "530", "102", "103", "106"}) Child(dialog, id);
        shown = colors;
        messageSwatch = SeenAt(dialog, 14);
        quoteSwatch = SeenAt(dialog, 11);
        ClickChild(dialog, "2");
    });
    EXPECT_FALSE(dialogs.RunColorsSetup(settings, colors));
    EXPECT_EQ(name, "COLORS");
    EXPECT_EQ(title, "Setup Colors");
    EXPECT_TRUE(messageChecked);
    EXPECT_EQ(shown, (ViewColors{1, 14, 11, 12}));
    EXPECT_EQ(messageSwatch, kBlack) << "the cross marks the message colour";
    EXPECT_EQ(quoteSwatch, PaletteColor(11));
    EXPECT_EQ(sound.events, std::vector<int>{13});
}

TEST_F(ColorsDialogTest, AClickOnASwatchPicksItAndMovesTheCross) {
    ColorsDialog dialog(settings, colors, ui, sound);
    uint8_t aboveTheSwatches = 0, picked = 0;
    std::string oldSwatch, newSwatch;
    OnNextModal([&](QWidget* modal) {
        ClickAt(modal, {140, 20});  // the frame's caption, above the swatches
        aboveTheSwatches = colors.message;
        ClickAt(modal, CentreOf(5));
        picked = colors.message;
        oldSwatch = SeenAt(modal, 14);
        newSwatch = SeenAt(modal, 5);
        ClickChild(modal, "1");
    });
    EXPECT_EQ(dialog.exec(), 1);
    EXPECT_EQ(aboveTheSwatches, 14);
    EXPECT_EQ(picked, 5) << "the view's colours change with the pick";
    EXPECT_EQ(oldSwatch, PaletteColor(14));
    EXPECT_EQ(newSwatch, kBlack);
    EXPECT_EQ(ViewColorsOf(settings), (ViewColors{1, 5, 11, 12}));
    EXPECT_EQ(colors, (ViewColors{1, 5, 11, 12}));
}

TEST_F(ColorsDialogTest, TheBlackBackgroundSwatchGetsAWhiteCross) {
    std::string black;
    OnNextModal([&](QWidget* dialog) {
        QTest::mouseClick(Child<QRadioButton>(dialog, "108"), Qt::LeftButton);
        ClickAt(dialog, CentreOf(0));
        black = SeenAt(dialog, 0);
        ClickChild(dialog, "1");
    });
    EXPECT_TRUE(dialogs.RunColorsSetup(settings, colors));
    EXPECT_EQ(black, kWhite);
    EXPECT_EQ(ViewColorsOf(settings), (ViewColors{0, 14, 11, 12}));
}

TEST_F(ColorsDialogTest, CancelTakesBackThePicks) {
    OnNextModal([&](QWidget* dialog) {
        QTest::mouseClick(Child<QRadioButton>(dialog, "111"), Qt::LeftButton);
        ClickAt(dialog, CentreOf(13));
        ClickChild(dialog, "2");
    });
    EXPECT_FALSE(dialogs.RunColorsSetup(settings, colors));
    EXPECT_EQ(ViewColorsOf(settings), (ViewColors{1, 14, 11, 12}));
    EXPECT_EQ(colors, (ViewColors{1, 14, 11, 12}));
}

TEST_F(ColorsDialogTest, DefaultSaysSoOverTheRestoredSwatches) {
    QString text, caption;
    std::string oldMessage, afterwards;
    OnNextModal([](QWidget* dialog) { ClickChild(dialog, "529"); });
    OnNextModal([&](QWidget* box) {
        if (auto* label = Child<QLabel>(box, "qt_msgbox_label")) text = label->text();
        caption = box->windowTitle();
        ClickBoxButton(box, QMessageBox::Ok);
    });
    OnNextModal([&](QWidget* dialog) {
        afterwards = SeenAt(dialog, 15);
        oldMessage = SeenAt(dialog, 14);
        ClickChild(dialog, "1");
    });
    EXPECT_TRUE(dialogs.RunColorsSetup(settings, colors));
    EXPECT_EQ(text, "Default colors restored!");
    EXPECT_EQ(caption, "Larkpost");
    EXPECT_EQ(afterwards, kBlack) << "the cross is on white, the default message colour";
    EXPECT_EQ(oldMessage, PaletteColor(14));
    EXPECT_EQ(ViewColorsOf(settings), (ViewColors{0, 15, 3, 4}));
}

}  // namespace
}  // namespace lp
