#pragma once
// The dialog SPELL ("Setup SpellCheck") over SpellSetup. The dialog only
// draws and forwards: the logic decides.

#include <QDialog>

#include "compose/spell_setup.h"

class QCheckBox;
class QLineEdit;
class QListView;

namespace lp {

class StringListModel;

class SpellSetupDialog : public QDialog {
    Q_OBJECT
public:
    // Constructing the dialog opens it: the dictionary is loaded when this
    // run has not yet, and the suggestions are listed.
    SpellSetupDialog(AppState& state, EditBox& edit, Ui& ui, Sound& sound, QWidget* parent = nullptr);

    // OK stores the two check boxes.
    void accept() override;

private:
    // Shows the suggestions and their selection as the logic holds them,
    // and closes when the logic has ended the dialog.
    void ShowList();
    void CloseWhenDone();

    SpellSetup setup_;
    QLineEdit* word_;
    QListView* list_;
    StringListModel* model_;
    QCheckBox* whileTyping_;
    QCheckBox* whenSending_;
};

}  // namespace lp
