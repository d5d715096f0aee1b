#pragma once
// LPHELP, the one help box: the five lines a dialog's Help button shows,
// a Help button that opens the manual, and an OK button that slides off to
// the right before the box closes.

#include <QDialog>
#include <QTimer>

#include <string>
#include <vector>

class QPushButton;

namespace lp {

class Ui;

class HelpBox : public QDialog {
public:
    // The slide of OK: 35 steps of 3 pixels from (428, 142), one about every 10 ms.
    static constexpr int kOkLeft = 428, kOkTop = 142, kOkWidth = 64, kOkHeight = 40;
    static constexpr int kSlideSteps = 35, kSlideStep = 3, kSlideMs = 10;

    // lines: the five texts, CP437; a missing or empty one is an empty line.
    // ui tells the user when the manual cannot be opened.
    HelpBox(const std::vector<std::string>& lines, Ui& ui, QWidget* parent);

private:
    void StartSlide();
    void SlideStep();
    void OpenManual();

    Ui& ui_;
    QPushButton* ok_ = nullptr;
    QTimer slide_;
    int step_ = 0;
};

}  // namespace lp
