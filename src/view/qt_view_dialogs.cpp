#include "view/qt_view_dialogs.h"

#include "view/about_dialog.h"
#include "view/bulletins_dialog.h"
#include "view/colors_dialog.h"
#include "view/message_details_dialog.h"
#include "view/print_dialog.h"
#include "view/twit_setup_dialog.h"

namespace lp {

bool QtViewDialogs::RunColorsSetup(Settings& settings, ViewColors& colors) {
    ColorsDialog dialog(settings, colors, ui_, sound_, parent_);
    return dialog.exec() == QDialog::Accepted;
}

std::string QtViewDialogs::RunBulletins(const AppState& state) {
    BulletinsDialog dialog(state, ui_, parent_);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.chosen();
}

void QtViewDialogs::RunAbout() {
    AboutDialog dialog(parent_);
    dialog.exec();
}

bool QtViewDialogs::RunPrint() {
    PrintDialog dialog(ui_, parent_);
    return dialog.exec() == QDialog::Accepted;
}

bool QtViewDialogs::RunTwitSetup(AppState& state) {
    TwitSetupDialog dialog(state, ui_, sound_, parent_);
    dialog.exec();
    return dialog.changed();
}

void QtViewDialogs::RunMessageDetails(const MessageDetails& details) {
    MessageDetailsDialog dialog(details, parent_);
    dialog.exec();
}

}  // namespace lp
