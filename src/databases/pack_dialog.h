#pragma once
// The dialog PACK ("Pack/Repair Database") over PackSetup.

#include <QDialog>

#include "databases/pack_setup.h"

namespace lp {

class PackDialog : public QDialog {
    Q_OBJECT
public:
    // Constructing the dialog lists the databases and the sort fields.
    PackDialog(const std::string& programDirectory, Ui& ui, QWidget* parent = nullptr);

private:
    PackSetup pack_;
};

}  // namespace lp
