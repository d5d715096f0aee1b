#pragma once
// The Ui port over Qt: message boxes, the input and file dialogs, the help
// box and the busy cursor, each modal over the main window.

#include <QPointer>
#include <QWidget>

#include "platform/ui.h"

namespace lp {

class QtUi : public Ui {
public:
    // parent: the main window the boxes belong to; may be null.
    explicit QtUi(QWidget* parent);
    ~QtUi() override;
    QtUi(const QtUi&) = delete;
    QtUi& operator=(const QtUi&) = delete;

    int MessageBox(const std::string& text, const std::string& caption, int style) override;
    void RevealMainWindow() override;
    std::optional<std::string> InputLine(const std::string& caption, const std::string& prompt,
                                         const std::string& start, int maxLength) override;
    std::optional<std::string> OpenFileName(const std::string& pattern, const std::string& directory) override;
    std::optional<std::string> SaveFileName(const std::string& pattern, const std::string& directory) override;
    std::optional<std::string> OpenAnyFileName(const std::string& pattern, const std::string& directory) override;
    std::optional<std::string> SaveAnyFileName(const std::string& pattern, const std::string& directory) override;
    void ShowHelpLines(const std::vector<std::string>& lines) override;
    bool ShowManual() override;
    void SetBusy(bool busy) override;
    bool busy() const { return busyDepth_ > 0; }

private:
    std::optional<std::string> RunFileDialog(bool save, const std::string& pattern, const std::string& directory,
                                             bool offerAll = false);

    QPointer<QWidget> parent_;
    int busyDepth_ = 0;
};

}  // namespace lp
