#pragma once
// The dialog STEALTAG ("Stealing Tagline...") on Qt: the tagline about to
// be stolen, for the user to edit, and the two check boxes that turn the
// grabbing off.

#include <QDialog>

#include "compose/tagline_steal.h"

class QCheckBox;
class QLineEdit;

namespace lp {

class StealTaglineDialog : public QDialog {
    Q_OBJECT
public:
    explicit StealTaglineDialog(const StealTagline& start, QWidget* parent = nullptr);

    // What the controls hold; the caller reads it after OK.
    StealTagline Choice() const;

private:
    QLineEdit* text_;
    QCheckBox* stopStealing_;
    QCheckBox* stopAsking_;
};

}  // namespace lp
