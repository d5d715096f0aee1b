#pragma once
// The dialog MESSAGE ("Send Message") on Qt: addressee, conference, subject,
// public or private, and the tagline of the message about to be sent.

#include <QDialog>

#include "compose/send.h"

class QButtonGroup;
class QComboBox;
class QLabel;

namespace lp {

class SendDialog : public QDialog {
    Q_OBJECT
public:
    SendDialog(const SendStart& start, Ui& ui, QWidget* parent = nullptr);

    // What the controls hold; the send reads it after OK.
    SendChoice Choice() const;

private:
    const SendStart& start_;
    QComboBox* to_;
    QComboBox* conference_;
    QComboBox* subject_;
    QButtonGroup* type_;
    QLabel* tagline_;
};

}  // namespace lp
