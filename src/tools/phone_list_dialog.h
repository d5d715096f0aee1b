#pragma once
// The dialog PHONE ("Phone List") over PhoneList.

#include <QDialog>

#include "tools/phone_list.h"

class QLineEdit;
class QListView;

namespace lp {

class StringListModel;

class PhoneListDialog : public QDialog {
    Q_OBJECT
public:
    // Constructing the dialog opens it: the command's sound plays and
    // lp.phn is loaded.
    PhoneListDialog(const std::string& programDirectory, EditBox& edit, Ui& ui, Sound& sound,
                    QWidget* parent = nullptr);

private:
    void Show();
    void ListSelectionToPhoneList();

    PhoneList phones_;
    StringListModel* model_;
    QListView* list_;
    QLineEdit* field_;
};

}  // namespace lp
