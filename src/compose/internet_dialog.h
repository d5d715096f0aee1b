#pragma once
// The dialog INTERNET ("Internet Address") on Qt: eight check boxes, each
// with its edit field; only the "TO:" row puts anything into the message.

#include <QDialog>

#include "compose/internet_line.h"

class QCheckBox;
class QLineEdit;

namespace lp {

class Ui;

class InternetDialog : public QDialog {
    Q_OBJECT
public:
    InternetDialog(const InternetRows& start, Ui& ui, QWidget* parent = nullptr);

    // What the rows hold; read after OK.
    InternetRows Rows() const;

private:
    std::array<QCheckBox*, kInternetRowCount> checks_{};
    std::array<QLineEdit*, kInternetRowCount> fields_{};
};

}  // namespace lp
