#pragma once
// The dialog TWITS ("Setup Twits") over TwitSetup.

#include <QDialog>

#include "view/twit_setup.h"

class QCheckBox;
class QLineEdit;
class QListView;

namespace lp {

class StringListModel;

class TwitSetupDialog : public QDialog {
    Q_OBJECT
public:
    // Constructing the dialog opens it: the command's sound plays and the
    // names are listed.
    TwitSetupDialog(AppState& state, Ui& ui, Sound& sound, QWidget* parent = nullptr);

    // Whether the twit list or the switch changed, once the dialog closed.
    bool changed() const { return changed_; }
    void done(int result) override;

private:
    void ShowTwits();

    TwitSetup setup_;
    StringListModel* namesModel_;
    StringListModel* twitsModel_;
    QListView* twits_;
    QCheckBox* filterOn_;
    bool changed_ = false;
};

}  // namespace lp
