#pragma once
// The dialog BULLETINS ("View Bulletin") over BulletinList.

#include <QDialog>

#include "view/bulletins.h"

class QListView;

namespace lp {

class StringListModel;

class BulletinsDialog : public QDialog {
    Q_OBJECT
public:
    // Constructing the dialog lists the bulletins of WORK.
    BulletinsDialog(const AppState& state, Ui& ui, QWidget* parent = nullptr);

    // After OK: the file of the entry chosen, empty for none.
    const std::string& chosen() const { return chosen_; }
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    BulletinList bulletins_;
    StringListModel* model_;
    QListView* list_;
    std::string chosen_;
    bool shown_ = false;
};

}  // namespace lp
