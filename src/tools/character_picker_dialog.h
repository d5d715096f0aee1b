#pragma once
// The dialog ASCII ("Character Picker") over CharacterPicker. It draws the
// grid and the sample and passes clicks on; the logic decides.

#include <QDialog>

#include "tools/character_picker.h"

class QMouseEvent;

namespace lp {

class CharacterPickerDialog : public QDialog {
    Q_OBJECT
public:
    // Constructing the dialog opens it: the command's sound plays.
    CharacterPickerDialog(EditBox& edit, Ui& ui, Sound& sound, QWidget* parent = nullptr);

    // Every way out (OK, Escape, the close box) ends here, and each puts
    // the picked characters into the message.
    void done(int result) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    CharacterPicker picker_;
    QWidget* grid_;
    QWidget* sample_;
};

}  // namespace lp
