#pragma once
// The dialog RESULTS ("Search Results") over SearchResults: list 101 is a
// view over the matches, so a search that finds every one of 100,000
// messages makes no item per line.

#include <QDialog>

#include <optional>

#include "databases/search.h"

class QListView;

namespace lp {

class SearchResultsDialog : public QDialog {
    Q_OBJECT
public:
    SearchResultsDialog(const AppState& state, Ui& ui, QWidget* parent = nullptr);
    // After exec() returned Accepted: the MessageSelector index of the chosen
    // result, nothing when the list was empty.
    std::optional<int32_t> chosen() const { return chosen_; }

private:
    void Take();

    SearchResults results_;
    QListView* list_;
    std::optional<int32_t> chosen_;
};

// The MessageSelector index a row of list 101 stands for.
inline constexpr int kMessageIndexRole = Qt::UserRole;

}  // namespace lp
