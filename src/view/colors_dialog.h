#pragma once
// The dialog COLORS ("Setup Colors") over ColorsSetup. The dialog only
// draws and forwards: the logic decides.

#include <QDialog>

#include "view/colors_setup.h"

class QMouseEvent;

namespace lp {

class ColorsDialog : public QDialog {
    Q_OBJECT
public:
    // Constructing the dialog opens it: the command's sound plays and the
    // colours come from the settings.
    ColorsDialog(Settings& settings, ViewColors& colors, Ui& ui, Sound& sound, QWidget* parent = nullptr);

    // OK stores the colours, every other way out (Cancel, Escape, the close
    // box) forgets them.
    void accept() override;
    void reject() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    ColorsSetup setup_;
    QWidget* swatches_;
};

}  // namespace lp
