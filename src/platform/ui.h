#pragma once
// The user-interface port: everything the operations ask of the user goes
// through here, so the operations run and are tested without a window.

#include <string>

namespace lp {

// Message box styles, as the system numbers them.
enum BoxStyle : int {
    kBoxOk = 0,
    kBoxStop = 16,
    kBoxYesNoQuestion = 36,
    kBoxExclamation = 48,
    kBoxYesNoExclamation = 52,
    kBoxInformation = 64,
};

// Message box answers.
enum BoxAnswer : int {
    kAnswerOk = 1,
    kAnswerCancel = 2,
    kAnswerYes = 6,
    kAnswerNo = 7,
};

inline constexpr const char* kCaption = "Larkpost";

class Ui {
public:
    virtual ~Ui() = default;
    // Shows text (CP437 bytes; a leading CR LF pair is an empty line) with
    // the caption and style; returns the answer.
    virtual int MessageBox(const std::string& text, const std::string& caption, int style) = 0;
    // Brings the main window to the screen before a box that must be seen
    // over it. Nothing to do where there is no window.
    virtual void RevealMainWindow() {}
};

}  // namespace lp
