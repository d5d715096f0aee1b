#pragma once
// The dialog SETUP ("Setup Larkpost") over PathsSetup. The dialog only
// draws and forwards: the logic decides.

#include <QDialog>

#include <array>

#include "tools/paths_setup.h"

class QLineEdit;

namespace lp {

class PathsSetupDialog : public QDialog {
    Q_OBJECT
public:
    PathsSetupDialog(PathSet& paths, const std::string& programDirectory, Ui& ui, QWidget* parent = nullptr);

    // OK closes only when the logic took every field.
    void accept() override;

private:
    void ShowFields();
    void TakeFields();

    PathsSetup setup_;
    std::array<QLineEdit*, kPathCount> fields_{};
};

}  // namespace lp
