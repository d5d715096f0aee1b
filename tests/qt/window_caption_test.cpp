// The captions and frames of the program's dialogs and boxes. The caption
// tests read what the X server holds for the window (_NET_WM_NAME, which a
// window manager shows in the title bar); they run on an X server of their
// own (support/with_xvfb.sh) and skip on any other platform.
#include "qt/window_caption.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#ifdef LARKPOST_XCB
#include <xcb/xcb.h>
#endif

#include "qt/dialog_controls.h"
#include "qt/qt_ui.h"
#include "support/modal_driver.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using test::ClickBoxButton;
using test::ClickChild;
using test::OnNextModal;

// A dialog's frame: a title and a close button, and Qt adds no buttons of
// its own choosing (CustomizeWindowHint), so none to minimize or maximize.
void ExpectDialogFrame(QWidget* window) {
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog) << window->objectName().toStdString();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << window->objectName().toStdString();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint)) << window->objectName().toStdString();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint)) << window->objectName().toStdString();
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
        << window->objectName().toStdString();
}

class WindowFrames : public ::testing::Test {
protected:
    void TearDown() override { test::ExpectModalsDone(); }
    QWidget window;
    QtUi ui{&window};
};

TEST_F(WindowFrames, BoxesAndTheDialogsOfTheUiPortHaveTheFrameOfADialog) {
    OnNextModal([](QWidget* box) {
        ExpectDialogFrame(box);
        ClickBoxButton(box, QMessageBox::Ok);
    });
    ui.MessageBox("Done.", "", kBoxOk);
    OnNextModal([](QWidget* dialog) {
        ExpectDialogFrame(dialog);
        ClickChild(dialog, "2");
    });
    EXPECT_FALSE(ui.InputLine("", "Name:", "", 20));
    test::TempDir dir;
    OnNextModal([](QWidget* dialog) {
        ExpectDialogFrame(dialog);
        test::CloseModal(dialog);
    });
    EXPECT_FALSE(ui.OpenFileName("*.qwk", dir.path()));
}

TEST_F(WindowFrames, AFramedDialogHasTheFrameOfADialog) {
    QDialog dialog(&window);
    SetUpFrame(&dialog, {"ROUTER", "Mail Router", 394, 188});
    ExpectDialogFrame(&dialog);
}

// --- Captions as the window manager reads them ---

class WindowCaptionX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* why = std::getenv("LARKPOST_NO_X")) GTEST_SKIP() << why;
        if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "not on X11 (run under support/with_xvfb.sh)";
#ifndef LARKPOST_XCB
        GTEST_SKIP() << "built without libxcb";
#endif
    }
    void TearDown() override { test::ExpectModalsDone(); }

    QWidget window;
    QtUi ui{&window};
};

// The name the window manager shows for window: _NET_WM_NAME, else WM_NAME.
std::string ShownName(QWidget* window) {
#ifdef LARKPOST_XCB
    xcb_connection_t* connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(connection,
                                  xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
                                  nullptr);
        const xcb_atom_t found = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    };
    auto read = [&](xcb_atom_t property) -> std::string {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->winId()), property,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                   nullptr);
        if (!reply) return "(unreadable)";
        std::string value(static_cast<const char*>(xcb_get_property_value(reply)),
                          static_cast<size_t>(xcb_get_property_value_length(reply)));
        const bool present = reply->type != XCB_ATOM_NONE;
        std::free(reply);
        return present ? value : "(none)";
    };
    const std::string netName = read(atom("_NET_WM_NAME"));
    return netName != "(none)" ? netName : read(static_cast<xcb_atom_t>(XCB_ATOM_WM_NAME));
#else
    (void)window;
    return {};
#endif
}

TEST_F(WindowCaptionX11, AMessageBoxShowsItsCaptionAndAnEmptyOneStaysEmpty) {
    // Qt would show the application's name (the test binary's) for "".
    for (const char* caption : {"", "Pack/Repair Database"}) {
        SCOPED_TRACE(caption);
        std::string shown = "(not shown)";
        OnNextModal([&](QWidget* box) {
            shown = ShownName(box);
            ClickBoxButton(box, QMessageBox::Ok);
        });
        ui.MessageBox("No More Items to Move!", caption, kBoxOk);
        EXPECT_EQ(shown, caption);
    }
}

TEST_F(WindowCaptionX11, AnInputLineWithoutCaptionShowsNone) {
    std::string shown = "(not shown)";
    OnNextModal([&](QWidget* dialog) {
        shown = ShownName(dialog);
        ClickChild(dialog, "2");
    });
    EXPECT_FALSE(ui.InputLine("", "Name of the new group:", "", 20));
    EXPECT_EQ(shown, "");
}

TEST_F(WindowCaptionX11, ADialogsCaptionEmptiedWhileShownStaysEmpty) {
    QDialog dialog(&window);
    SetUpFrame(&dialog, {"TEST", "", 200, 100});
    dialog.show();
    EXPECT_EQ(ShownName(&dialog), "");
    SetCaption(&dialog, "Setup");
    EXPECT_EQ(ShownName(&dialog), "Setup");
    SetCaption(&dialog, "");
    EXPECT_EQ(ShownName(&dialog), "");
}

}  // namespace
}  // namespace lp
