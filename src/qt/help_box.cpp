#include "qt/help_box.h"

#include <QLabel>
#include <QPushButton>

#include "qt/dialog_controls.h"
#include "qt/qt_cp437.h"
#include "qt/qt_manual.h"
#include "platform/ui.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr int kFirstLineId = 150;
constexpr int kLineCount = 5;
constexpr int kPictureId = 530;

// The OK button's slide needs room: it ends at x = 530, 64 wide.
constexpr int kWidth = 604, kHeight = 192;

// Frames first, so that the lines and buttons lie over them.
constexpr DialogControl kControls[] = {
    {103, kPanel, "", {10, 10, 584, 122}},
    {104, kPanel, "", {10, 140, 404, 44}},
    {105, kLine, "", {10, 136, 584, 2}},
    {150, kLabel, "", {22, 16, 560, 20}},
    {151, kLabel, "", {22, 38, 560, 20}},
    {152, kLabel, "", {22, 60, 560, 20}},
    {153, kLabel, "", {22, 82, 560, 20}},
    {154, kLabel, "", {22, 104, 560, 20}},
    {kPictureId, kCustom, "", {16, 146, 36, 32}},
    {205, kButton, "Help", {60, 148, 72, 28}},
    {kNoId, kLabel, "For Windows Program Help", {142, 152, 260, 20}},
    {1, kDefaultButton, "OK", {HelpBox::kOkLeft, HelpBox::kOkTop, HelpBox::kOkWidth, HelpBox::kOkHeight}},
};

}  // namespace

HelpBox::HelpBox(const std::vector<std::string>& lines, Ui& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
    SetUpFrame(this, {"LPHELP", "Larkpost Help", kWidth, kHeight});
    DialogControls controls =
        BuildControls(this, kControls, [](const DialogControl&, QWidget* dialog) { return ProgramPicture(dialog); });
    for (int i = 0; i < kLineCount; ++i) {
        const std::string text = i < static_cast<int>(lines.size()) ? lines[i] : std::string();
        controls.Get<QLabel>(kFirstLineId + i)->setText(ToQString(text));
    }
    ok_ = controls.Get<QPushButton>(1);
    controls.OnClick(205, this, [this] { OpenManual(); });
    controls.OnClick(1, this, [this] { StartSlide(); });
    slide_.setInterval(kSlideMs);
    connect(&slide_, &QTimer::timeout, this, [this] { SlideStep(); });
}

// Step 0 is the button's own place; the box ends after the last step.
void HelpBox::StartSlide() {
    if (slide_.isActive()) return;  // a second click or Enter while it slides
    step_ = 0;
    ok_->move(kOkLeft, kOkTop);
    slide_.start();
}

void HelpBox::SlideStep() {
    if (++step_ == kSlideSteps) {
        slide_.stop();
        accept();
        return;
    }
    ok_->move(kOkLeft + kSlideStep * step_, kOkTop);
    repaint();
}

void HelpBox::OpenManual() {
    Result opened = OpenManualPage(kManualIndexPage);
    if (!opened.ok) ui_.MessageBox("\r\n" + opened.error, kCaption, kBoxStop);
}

}  // namespace lp
