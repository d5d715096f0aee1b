#pragma once
// The user-interface port: everything the operations ask of the user goes
// through here, so the operations run and are tested without a window.

#include <optional>
#include <string>
#include <vector>

namespace lp {

// Message box styles, as the system numbers them.
enum BoxStyle : int {
    kBoxOk = 0,
    kBoxOkCancel = 1,
    kBoxYesNo = 4,
    kBoxStop = 16,
    kBoxOkCancelQuestion = 33,
    kBoxYesNoQuestion = 36,
    kBoxExclamation = 48,
    kBoxYesNoExclamation = 52,
    kBoxInformation = 64,
    // Added to a style: the second button (No, Cancel) is the one Enter presses.
    kBoxSecondDefault = 256,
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
    // Shows text with the caption and style; returns the answer. Box texts
    // are the program's own and UTF-8, since they name files and quote the
    // system's errors; a caller that puts message or packet text (CP437)
    // into one converts it with Cp437ToUtf8. CR LF breaks a line, so a
    // leading CR LF pair is an empty line.
    virtual int MessageBox(const std::string& text, const std::string& caption, int style) = 0;
    // Brings the main window to the screen before a box that must be seen
    // over it. Nothing to do where there is no window.
    virtual void RevealMainWindow() {}

    // Without a window every dialog below is cancelled at once.

    // The one-line input dialog; nothing when the user cancels. The caption
    // and prompt are UTF-8 like a box's text, start and the answer CP437.
    virtual std::optional<std::string> InputLine(const std::string& /*caption*/, const std::string& /*prompt*/,
                                                 const std::string& /*start*/, int /*maxLength*/) {
        return std::nullopt;
    }
    // The standard file dialogs: pattern such as "*.*" or "*.txt", the
    // directory they open in. They return a full path, nothing on Cancel.
    virtual std::optional<std::string> OpenFileName(const std::string& /*pattern*/,
                                                    const std::string& /*directory*/) {
        return std::nullopt;
    }
    virtual std::optional<std::string> SaveFileName(const std::string& /*pattern*/,
                                                    const std::string& /*directory*/) {
        return std::nullopt;
    }
    // The same dialogs with "All files (*)" offered beside the pattern, as
    // text import and export show them.
    virtual std::optional<std::string> OpenAnyFileName(const std::string& pattern, const std::string& directory) {
        return OpenFileName(pattern, directory);
    }
    virtual std::optional<std::string> SaveAnyFileName(const std::string& pattern, const std::string& directory) {
        return SaveFileName(pattern, directory);
    }
    // The help box LPHELP: the five lines a dialog's Help button shows.
    virtual void ShowHelpLines(const std::vector<std::string>& /*lines*/) {}
    // The manual in the desktop's browser, at its front page; false when it
    // could not be shown.
    virtual bool ShowManual() { return false; }
    // A busy indicator while the program waits for something (an outside
    // program, an unpack).
    virtual void SetBusy(bool) {}
};

}  // namespace lp
