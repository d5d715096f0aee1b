#pragma once
// The dialog MESSAGE ("Send Message") on Qt: addressee, conference, subject,
// public or private, and the tagline of the message about to be sent.

#include <QDialog>
#include <QPointer>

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

class QtSendDialog : public SendDialogPort {
public:
    QtSendDialog(QWidget* parent, Ui& ui) : parent_(parent), ui_(ui) {}
    std::optional<SendChoice> Run(const SendStart& start) override;

private:
    QPointer<QWidget> parent_;
    Ui& ui_;
};

}  // namespace lp
