#include "qt/window_caption.h"

#include <QEvent>
#include <QGuiApplication>

#ifdef LARKPOST_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace lp {

namespace {

#ifdef LARKPOST_XCB
xcb_atom_t AtomNamed(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}
#endif

// Empties the name the window manager shows for window, where Qt filled it
// (WM_NAME Qt leaves as the title was).
void ClearShownName(QWidget* window) {
#ifdef LARKPOST_XCB
    if (!window->isWindow() || !window->windowTitle().isEmpty() || !window->testAttribute(Qt::WA_WState_Created))
        return;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* connection = x11->connection();
    static const xcb_atom_t netWmName = AtomNamed(connection, "_NET_WM_NAME");
    static const xcb_atom_t utf8String = AtomNamed(connection, "UTF8_STRING");
    if (netWmName == XCB_ATOM_NONE || utf8String == XCB_ATOM_NONE) return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmName, utf8String, 8, 0, nullptr);
    xcb_flush(connection);
#else
    (void)window;
#endif
}

constexpr char kKeeperName[] = "EmptyCaptionKeeper";

// Watches one window: Qt writes its name when the window is made (just
// before it is shown) and whenever its title is set.
class EmptyCaptionKeeper : public QObject {
public:
    explicit EmptyCaptionKeeper(QObject* parent) : QObject(parent) { setObjectName(kKeeperName); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange)
            ClearShownName(static_cast<QWidget*>(watched));
        return false;
    }
};

}  // namespace

void SetCaption(QWidget* window, const QString& caption) {
    if (!window->findChild<QObject*>(kKeeperName, Qt::FindDirectChildrenOnly))
        window->installEventFilter(new EmptyCaptionKeeper(window));
    window->setWindowTitle(caption);
}

}  // namespace lp
