#pragma once
// The dialog NETWORKS ("Setup Conferences") over ConferenceSelection.

#include <QDialog>

#include "databases/conference_selection.h"

class QListView;

namespace lp {

class StringListModel;

class ConferenceSelectionDialog : public QDialog {
    Q_OBJECT
public:
    // Constructing the dialog fills its lists from the packet.
    ConferenceSelectionDialog(const AppState& state, Ui& ui, QWidget* parent = nullptr);

private:
    // The three lists and their selections as the logic holds them.
    void ShowLists();

    ConferenceSelection selection_;
    struct ListView {
        QListView* view;
        StringListModel* model;
        const StringList* list;
    };
    std::vector<ListView> lists_;
};

}  // namespace lp
