#pragma once
// The dialog TAGLINES ("Setup Taglines") over TaglineSetup. The dialog only
// draws and forwards: the logic decides.

#include <QDialog>

#include "compose/tagline_setup.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QMouseEvent;

namespace lp {

class StringListModel;

class TaglineSetupDialog : public QDialog {
    Q_OBJECT
public:
    // Constructing the dialog opens it: lp.tag is listed (made first when
    // it is missing).
    TaglineSetupDialog(AppState& state, TaglineState& tags, Ui& ui, Sound& sound, QWidget* parent = nullptr);

    // OK settles the tagline settings; every other way out keeps them.
    void accept() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Shows the list, its selection and the count as the logic holds them.
    void ShowList();
    TaglineOptions Chosen() const;

    TaglineSetup setup_;
    QComboBox* list_;
    StringListModel* model_;
    QButtonGroup* modes_;
    QCheckBox* autoGrab_;
    QCheckBox* askWhenGrabbing_;
    QCheckBox* conferenceSpecific_;
    QLabel* count_;
};

}  // namespace lp
