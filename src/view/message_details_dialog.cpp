#include "view/message_details_dialog.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QStringList>

#include "qt/dialog_controls.h"
#include "view/message_details.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr DialogControl kControls[] = {
    {MessageDetailsDialog::kTextId, kCustom, "", {10, 10, 580, 316}},
    {MessageDetailsDialog::kOkId, kDefaultButton, "OK", {500, 336, 90, 28}},
};

QWidget* DetailsText(const MessageDetails& details, QWidget* parent) {
    auto* text = new QPlainTextEdit(parent);
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A monospace font of the program's own packages, with the wide coverage
    // UTF-8 texts need; the desktop's "fixed" font may be any font at all.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    text->setFont(font);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The lines are UTF-8 already, whatever the message's charset was.
    QStringList lines;
    for (const std::string& line : details.lines) lines.append(QString::fromUtf8(line.data(), qsizetype(line.size())));
    text->setPlainText(lines.join('\n'));
    return text;
}

}  // namespace

MessageDetailsDialog::MessageDetailsDialog(const MessageDetails& details, QWidget* parent) : QDialog(parent) {
    SetUpFrame(this, {"DETAILS", "Message Details", 600, 374});
    DialogControls controls = BuildControls(this, kControls, [&details](const DialogControl&, QWidget* dialog) {
        return DetailsText(details, dialog);
    });
    controls.OnClick(kOkId, this, &QDialog::accept);
    controls.Get(kOkId)->setFocus();
}

}  // namespace lp
