#pragma once
// The dialog ABOUT ("About..."): the program's name and version, a few
// lines of credits and its picture, until OK.

#include <QDialog>

namespace lp {

class AboutDialog : public QDialog {
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

}  // namespace lp
