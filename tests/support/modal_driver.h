#pragma once
// Acting on modal dialogs in widget tests. A modal dialog holds the test in
// its exec() until somebody closes it; the driver is that somebody: a timer
// that watches QApplication::activeModalWidget() and runs, for each modal
// widget that comes up, the next action the test queued.
//
//   OnNextModal([](QWidget* box) { ClickBoxButton(box, QMessageBox::Yes); });
//   OnNextModal([](QWidget* dialog) { ClickChild(dialog, "1"); });
//   RunTheOperation();   // shows the box, then the dialog
//   ExpectModalsDone();
//
// Actions run from the event loop, not from the timer, so an action may
// itself open a nested modal dialog (click a button that asks a question):
// the next queued action answers it, and when it closes the outer dialog
// becomes the target of the action after that.
//
// A modal widget nobody acts on for five seconds (none queued, or the
// action left it open) is closed and fails the test, so a widget test never
// hangs.

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace lp::test {

using ModalAction = std::function<void(QWidget* modal)>;

// The line that called, as std::source_location gives it; clang 14 cannot
// compile that with this standard library (it lacks the builtin the
// library's current() needs), while both compilers have these two.
struct CallSite {
    static constexpr CallSite current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
        return {file, line};
    }
    const char* file_name() const { return file; }
    unsigned line() const { return lineNumber; }
    const char* file;
    unsigned lineNumber;
};

// Queues act for the next modal widget to come up, other than the one acted
// on last (until that one hides). An action that finds none within
// timeoutMs of its turn fails the test, at the line that queued it.
void OnNextModal(ModalAction act, int timeoutMs = 5000,
                 CallSite where = CallSite::current());

// Fails the test for each action still waiting, and forgets them, so they
// cannot leak into the next test.
void ExpectModalsDone(CallSite where = CallSite::current());

// The descendant of parent called name; fails the test when there is none.
template <class T = QWidget>
T* Child(const QObject* parent, const QString& name) {
    T* child = parent ? parent->findChild<T*>(name) : nullptr;
    if (!child) ADD_FAILURE() << "no child called \"" << name.toStdString() << "\"";
    return child;
}

// Clicks a standard button of a QMessageBox. A box without that button
// fails the test and is closed.
void ClickBoxButton(QWidget* box, QMessageBox::StandardButton button);
// Clicks the button called name inside dialog (the program's dialogs name
// their buttons by control number: "1" is OK, "2" Cancel). Without such a
// button the test fails and the dialog is closed.
void ClickChild(QWidget* dialog, const QString& name);
// Closes a modal widget as Cancel does (QDialog::reject); a message box
// then reports no button clicked.
void CloseModal(QWidget* modal);

}  // namespace lp::test
