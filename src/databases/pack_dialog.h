#pragma once
// The dialog PACK ("Pack/Repair Database") over PackSetup.

#include <QDialog>

#include "databases/pack_setup.h"

class QCheckBox;
class QComboBox;
class QListView;

namespace lp {

class PackDialog : public QDialog {
    Q_OBJECT
public:
    // Constructing the dialog lists the databases and the sort fields.
    PackDialog(const std::string& programDirectory, Ui& ui, LoadProgress& progress, QWidget* parent = nullptr);

    // OK: the choices to the logic, which asks before it packs.
    void accept() override;
    bool packed() const { return pack_.packed(); }

private:
    PackSetup pack_;
    QListView* databases_;
    QComboBox* sortBy_;
    QCheckBox* repair_;
    QCheckBox* sort_;
    QCheckBox* all_;
};

}  // namespace lp
