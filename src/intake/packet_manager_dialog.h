#pragma once
// The dialog PACKET ("Packet Manager") over PacketManager.

#include <QDialog>

#include <string>

#include "intake/packet_manager.h"

class QListView;
class QLabel;
class QPushButton;

namespace lp {

class StringListModel;

class PacketManagerDialog : public QDialog {
    Q_OBJECT
public:
    PacketManagerDialog(const AppState& state, Ui& ui, QWidget* parent = nullptr);
    // After exec(): the absolute path of the chosen packet, empty for none.
    const std::string& chosen() const { return chosen_; }

private:
    void Take();
    void Show();
    void ListSelectionToManager();

    PacketManager manager_;
    StringListModel* model_;
    QListView* list_;
    QLabel* summary_;
    QPushButton* backup_;
    std::string chosen_;
};

}  // namespace lp
