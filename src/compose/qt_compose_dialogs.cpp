#include "compose/qt_compose_dialogs.h"

#include "compose/internet_dialog.h"
#include "compose/send_dialog.h"
#include "compose/spell_setup_dialog.h"
#include "compose/steal_tagline_dialog.h"
#include "compose/tagline_setup_dialog.h"

namespace lp {

std::optional<SendChoice> QtComposeDialogs::RunSend(const SendStart& start) {
    SendDialog dialog(start, ui_, parent_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Choice();
}

std::optional<InternetRows> QtComposeDialogs::RunInternet(const InternetRows& start) {
    InternetDialog dialog(start, ui_, parent_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Rows();
}

std::optional<StealTagline> QtComposeDialogs::RunStealTagline(const StealTagline& start) {
    StealTaglineDialog dialog(start, parent_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Choice();
}

bool QtComposeDialogs::RunTaglineSetup(AppState& state, TaglineState& tags, Sound& sound) {
    TaglineSetupDialog dialog(state, tags, ui_, sound, parent_);
    return dialog.exec() == QDialog::Accepted;
}

void QtComposeDialogs::RunSpellSetup(AppState& state, EditBox& edit, Sound& sound) {
    SpellSetupDialog dialog(state, edit, ui_, sound, parent_);
    dialog.exec();
}

}  // namespace lp
