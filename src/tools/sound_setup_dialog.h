#pragma once
// The dialog SOUNDS ("Setup Sounds") over SoundSetup. The dialog only draws
// and forwards: the logic decides.

#include <QDialog>

#include "tools/sound_setup.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace lp {

class SoundSetupDialog : public QDialog {
    Q_OBJECT
public:
    // Constructing the dialog opens it on event 0.
    SoundSetupDialog(Sounds& sounds, Ui& ui, QWidget* parent = nullptr);

    // OK stores the event on show and writes lp.snd.
    void accept() override;

private:
    // 101 and 108 as the logic holds them.
    void ShowEvent();
    // What the user left in 101 and 108, to the logic.
    void TakeFields();

    SoundSetup setup_;
    QLineEdit* path_;
    QComboBox* events_;
    QCheckBox* enabled_;
};

}  // namespace lp
