#include "view/qt_view_dialogs.h"

#include "view/bulletins_dialog.h"
#include "view/colors_dialog.h"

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

}  // namespace lp
