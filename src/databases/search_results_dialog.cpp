#include "databases/search_results_dialog.h"

#include <QAbstractListModel>
#include <QListView>

#include "qt/dialog_controls.h"
#include "qt/qt_cp437.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr DialogControl kControls[] = {
    {101, kColumnList, "", {10, 8, 374, 196}},
    {1, kDefaultButton, "OK", {10, 214, 80, 28}},
    {2, kButton, "Cancel", {100, 214, 80, 28}},
    {205, kButton, "Help", {190, 214, 80, 28}},
};

// Each row shows its selector line as it is and carries the index of its
// message, so equal lines stay apart.
class ResultsModel : public QAbstractListModel {
public:
    ResultsModel(const SearchResults& results, QObject* parent) : QAbstractListModel(parent), results_(results) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : results_.count();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= results_.count()) return {};
        if (role == Qt::DisplayRole) return ToQString(results_.Line(index.row()));
        if (role == kMessageIndexRole) return results_.MessageIndex(index.row());
        return {};
    }

private:
    const SearchResults& results_;
};

}  // namespace

SearchResultsDialog::SearchResultsDialog(const AppState& state, Ui& ui, QWidget* parent)
    : QDialog(parent), results_(state, ui) {
    SetUpFrame(this, {"RESULTS", "Search Results", 394, 252});
    results_.SetUp();

    DialogControls controls = BuildControls(this, kControls);
    list_ = controls.Get<QListView>(101);
    list_->setModel(new ResultsModel(results_, this));
    if (results_.selected() >= 0) list_->setCurrentIndex(list_->model()->index(results_.selected(), 0));
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { results_.Select(current.row()); });
    connect(list_, &QListView::doubleClicked, this, &SearchResultsDialog::Take);

    controls.OnClick(1, this, &SearchResultsDialog::Take);
    controls.OnClick(2, this, &QDialog::reject);
    controls.OnClick(205, this, [this] { results_.Help(); });
}

void SearchResultsDialog::Take() {
    chosen_ = results_.TakeChoice();
    accept();
}

}  // namespace lp
