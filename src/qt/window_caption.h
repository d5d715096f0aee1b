#pragma once
// The caption and the frame of the program's dialogs and message boxes.

#include <QString>
#include <QWidget>

namespace lp {

// Every dialog and message box: a title bar with a close button, nothing to
// minimize or maximize. CustomizeWindowHint keeps Qt from adding its own
// choice of buttons to the ones named.
inline constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Sets the caption of window. An empty caption stays empty in the title bar:
// on X11 Qt writes the application's name into the window's _NET_WM_NAME
// when its title is empty, so that name is cleared again each time Qt may
// have written it (the window shown, its title changed).
void SetCaption(QWidget* window, const QString& caption);

}  // namespace lp
