#pragma once
// The controls of the program's dialogs, placed by pixel as the dialogs
// lay them out, each named by its control number so tests can find it.

#include <QRect>

class QButtonGroup;
class QPushButton;
class QRadioButton;
class QWidget;

namespace lp {

// A push button; Enter does not press it unless it is made the default.
QPushButton* DialogButton(QWidget* parent, const char* id, const char* text, QRect geometry);
// A radio button joined to group under its control number.
QRadioButton* DialogRadio(QWidget* parent, QButtonGroup* group, int id, const char* text, QRect geometry);

}  // namespace lp
