#pragma once
// The dialog SEARCH ("Search Query") over SearchQuerySetup.

#include <QDialog>

#include "databases/search.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace lp {

class SearchQueryDialog : public QDialog {
    Q_OBJECT
public:
    // names fill the From and To drop-downs, subjects the Subject one.
    SearchQueryDialog(Settings& settings, const StringList& names, const StringList& subjects, Ui& ui,
                      QWidget* parent = nullptr);

private:
    void accept() override;

    SearchQuerySetup setup_;
    QCheckBox *from_, *to_, *subject_, *body_, *all_;
    QRadioButton* and_;
    QComboBox *fromText_, *toText_, *subjectText_;
};

}  // namespace lp
