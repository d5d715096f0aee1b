#pragma once
// The dialog PRINT ("Print Message") on Qt. Its options are shown but not
// read: OK prints the text of the edit box as it is.

#include <QDialog>

namespace lp {

class Ui;

class PrintDialog : public QDialog {
    Q_OBJECT
public:
    PrintDialog(Ui& ui, QWidget* parent = nullptr);
};

}  // namespace lp
