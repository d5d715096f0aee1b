#pragma once
// The controls of the program's dialogs, made from one table per dialog:
// each row places a control by pixel, as the dialog lays it out, and names
// it by its control number, so the dialog and the tests find it by that
// number. A dialog lists its rows; the builder makes them all alike.

#include <QAbstractButton>
#include <QDialog>
#include <QRect>
#include <QWidget>

#include <functional>
#include <map>
#include <span>

class QButtonGroup;

namespace lp {

enum class ControlKind {
    kButton,          // a push button; Enter does not press it
    kDefaultButton,   // the push button Enter presses, wherever the focus is
    kRadio,           // radio rows that follow each other in one parent: one exclusive group
    kCheck,           // a check box
    kEdit,            // a one-line edit field
    kLabel,           // a text nobody edits
    kList,            // a list box: one row selected, never edited in place
    kColumnList,      // a list box whose rows are laid out in columns: drawn in the CP437 font
    kDropDown,        // a drop-down to pick one entry from
    kColumnDropDown,  // a drop-down whose entries are laid out in columns: drawn in the CP437 font
    kEditDropDown,    // an edit field with entries to pick; typing is taken as typed
    kGroup,           // a captioned frame; rows marked kInGroup sit inside it
    kPanel,           // a sunken panel
    kLine,            // a sunken horizontal line
    kCustom,          // a control the dialog makes itself, such as one it paints
};

// Captions and frames that nobody looks up carry no control number.
inline constexpr int kNoId = -1;
// The row sits inside the nearest kGroup row above it, its rectangle in the
// group's pixels.
inline constexpr bool kInGroup = true;

struct DialogControl {
    int id;  // the control number, or kNoId
    ControlKind kind;
    const char* text;  // Latin-1: caption, title or starting text
    QRect rect;        // in the dialog's pixels, or the group's with kInGroup
    bool inGroup = false;
};

// Makes the widget of a kCustom row as a child of parent; the builder then
// names and places it.
using CustomControl = std::function<QWidget*(const DialogControl& row, QWidget* parent)>;

// The controls one table made, by control number.
class DialogControls {
public:
    // The control numbered id; nullptr when there is none or it is no T.
    template <class T = QWidget>
    T* Get(int id) const {
        return qobject_cast<T*>(Widget(id));
    }
    // Runs handler (in context) when the button numbered id is clicked.
    template <class Context, class Handler>
    void OnClick(int id, const Context* context, Handler handler) const {
        QObject::connect(Get<QAbstractButton>(id), &QAbstractButton::clicked, context, handler);
    }
    // The exclusive group radio button id is in; its buttons' ids in the
    // group are their control numbers.
    QButtonGroup* RadioGroup(int id) const;

private:
    friend DialogControls BuildControls(QWidget* dialog, std::span<const DialogControl> table,
                                        const CustomControl& custom);
    QWidget* Widget(int id) const;

    std::map<int, QWidget*> widgets_;
    std::map<int, QButtonGroup*> groups_;
};

// Makes every row of table, in order, as a child of dialog (or of its
// group): later rows lie over earlier ones, and Tab visits them in table
// order. custom makes the kCustom rows.
DialogControls BuildControls(QWidget* dialog, std::span<const DialogControl> table, const CustomControl& custom = {});

// What every dialog is named by (its resource name, which tests find it by),
// its caption and its fixed size in pixels. It has the frame of a dialog
// (kDialogFlags) and keeps an empty caption empty (SetCaption).
struct DialogFrame {
    const char* name;
    const char* title;
    int width, height;
};
void SetUpFrame(QDialog* dialog, const DialogFrame& frame);

// The program's picture as a flat button, for the kCustom rows of the
// dialogs that show it (a click on it does nothing).
QWidget* ProgramPicture(QWidget* parent, int iconSize = 28);

}  // namespace lp
