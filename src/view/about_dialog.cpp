#include "view/about_dialog.h"

#include <QFont>
#include <QLabel>
#include <QPixmap>

#include "qt/dialog_controls.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr int kPictureId = 552;
constexpr const char* kVersion = "Larkpost v1.15";

constexpr DialogControl kControls[] = {
    {103, kPanel, "", {92, 10, 258, 136}},
    {kPictureId, kCustom, "", {10, 10, 72, 176}},
    {kNoId, kLabel, kVersion, {100, 18, 242, 26}},
    {kNoId, kLabel, "Offline reader for QWK mail.", {100, 54, 242, 18}},
    {kNoId, kLabel, "Read, answer and keep your mail", {100, 74, 242, 18}},
    {kNoId, kLabel, "while the line is free.", {100, 94, 242, 18}},
    {kNoId, kLabel, "For every sysop who keeps a board up.", {100, 120, 242, 18}},
    {1, kDefaultButton, "OK", {278, 156, 72, 28}},
};

QWidget* Picture(QWidget* parent) {
    auto* picture = new QLabel(parent);
    picture->setPixmap(QPixmap(":/icons/about-552.svg"));
    picture->setScaledContents(true);
    return picture;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    SetUpFrame(this, {"ABOUT", "About...", 360, 196});
    DialogControls controls =
        BuildControls(this, kControls, [](const DialogControl&, QWidget* dialog) { return Picture(dialog); });
    // The texts carry no numbers: they are found by what they say.
    for (QLabel* text : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        text->setAlignment(Qt::AlignCenter);
        if (text->text() != kVersion) continue;
        QFont bold = text->font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.4);
        text->setFont(bold);
    }
    controls.OnClick(1, this, &QDialog::accept);
}

}  // namespace lp
