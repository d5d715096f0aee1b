#include "compose/qt_compose_dialogs.h"

#include "compose/send_dialog.h"

namespace lp {

std::optional<SendChoice> QtComposeDialogs::RunSend(const SendStart& start) {
    SendDialog dialog(start, ui_, parent_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Choice();
}

}  // namespace lp
