#pragma once
// The dialog SYSTEM ("Setup System") over SystemSetup. The dialog only
// draws and forwards: the logic decides.

#include <QDialog>

#include "tools/system_setup.h"

namespace lp {

class SystemSetupDialog : public QDialog {
    Q_OBJECT
public:
    SystemSetupDialog(Settings& settings, WindowSteps& window, Ui& ui, QWidget* parent = nullptr);

    // OK stores what the controls hold.
    void accept() override;

private:
    void ShowFields();
    void TakeFields();
    bool Checked(int id) const;
    void Check(int id, bool checked);
    QString Text(int id) const;
    void SetText(int id, const std::string& text);

    SystemSetup setup_;
};

}  // namespace lp
