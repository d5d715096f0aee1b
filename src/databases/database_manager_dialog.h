#pragma once
// The dialog DATABASE ("Setup Database") over DatabaseManager.

#include <QDialog>

#include "databases/database_manager.h"

class QListView;

namespace lp {

class StringListModel;

class DatabaseManagerDialog : public QDialog {
    Q_OBJECT
public:
    DatabaseManagerDialog(AppState& state, const EditBox& edit, Ui& ui, Sound& sound, DatabaseReading& reading,
                          QWidget* parent = nullptr);
    bool databaseOpened() const { return manager_.databaseOpened(); }

private:
    void Show();
    void ListSelectionToManager();

    DatabaseManager manager_;
    StringListModel* model_;
    QListView* list_;
};

}  // namespace lp
