#include "view/qt_view_dialogs.h"

#include "view/colors_dialog.h"

namespace lp {

bool QtViewDialogs::RunColorsSetup(Settings& settings, ViewColors& colors) {
    ColorsDialog dialog(settings, colors, ui_, sound_, parent_);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace lp
