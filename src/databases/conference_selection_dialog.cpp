#include "databases/conference_selection_dialog.h"

#include <QLineEdit>
#include <QListView>

#include "qt/dialog_controls.h"
#include "qt/qt_cp437.h"
#include "qt/string_list_model.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr int kGroupsId = 101, kUnselectedId = 102, kSelectedId = 103, kRangeFieldId = 108;

constexpr DialogControl kControls[] = {
    {kNoId, kLabel, "Networks", {12, 12, 110, 18}},        {kGroupsId, kList, "", {12, 32, 110, 126}},
    {610, kButton, "New", {12, 164, 110, 24}},             {611, kButton, "Rename", {12, 192, 110, 24}},
    {612, kButton, "Delete", {12, 220, 110, 24}},          {kNoId, kLabel, "Unselected", {142, 12, 110, 18}},
    {kUnselectedId, kColumnList, "", {142, 32, 110, 176}}, {614, kButton, ">", {264, 72, 70, 28}},
    {615, kButton, "<", {264, 108, 70, 28}},               {kNoId, kLabel, "Selected", {346, 12, 110, 18}},
    {kSelectedId, kColumnList, "", {346, 32, 110, 176}},   {kNoId, kLabel, "Conf Range", {142, 214, 110, 18}},
    {kRangeFieldId, kEdit, "", {142, 232, 110, 24}},       {613, kButton, "Range", {264, 230, 70, 28}},
    {205, kButton, "Help", {346, 230, 110, 28}},           {1, kDefaultButton, "OK", {142, 268, 110, 28}},
    {2, kButton, "Cancel", {346, 268, 110, 28}},
};

}  // namespace

ConferenceSelectionDialog::ConferenceSelectionDialog(const AppState& state, Ui& ui, QWidget* parent)
    : QDialog(parent), selection_(state, ui) {
    SetUpFrame(this, {"NETWORKS", "Setup Conferences", 468, 306});
    selection_.SetUp();

    DialogControls controls = BuildControls(this, kControls);
    const std::pair<int, const StringList*> lists[] = {
        {kGroupsId, &selection_.groups()},
        {kUnselectedId, &selection_.unselected()},
        {kSelectedId, &selection_.selected()},
    };
    for (const auto& [id, list] : lists) {
        auto* view = controls.Get<QListView>(id);
        auto* model = new StringListModel(*list, view);
        view->setModel(model);
        lists_.push_back({view, model, list});
        connect(view, &QListView::clicked, this, [this, id = id](const QModelIndex& index) {
            if (id == kGroupsId) selection_.SelectGroup(index.row());
            if (id == kUnselectedId) selection_.SelectUnselected(index.row());
            if (id == kSelectedId) selection_.SelectSelected(index.row());
        });
    }
    controls.Get<QLineEdit>(kRangeFieldId)->setText(ToQString(selection_.rangeField()));

    auto then = [this](auto step) {
        return [this, step] {
            (selection_.*step)();
            ShowLists();
        };
    };
    controls.OnClick(610, this, then(&ConferenceSelection::NewGroup));
    controls.OnClick(611, this, then(&ConferenceSelection::RenameGroup));
    controls.OnClick(612, this, then(&ConferenceSelection::DeleteGroup));
    controls.OnClick(614, this, then(&ConferenceSelection::Select));
    controls.OnClick(615, this, then(&ConferenceSelection::Deselect));
    controls.OnClick(613, this, then(&ConferenceSelection::Range));
    controls.OnClick(205, this, [this] { selection_.Help(); });
    controls.OnClick(1, this, &QDialog::accept);
    controls.OnClick(2, this, &QDialog::reject);
    ShowLists();
}

void ConferenceSelectionDialog::ShowLists() {
    for (const ListView& list : lists_) {
        list.model->Refresh();
        const int row = list.list->GetSelIndex();
        if (row >= 0) {
            list.view->setCurrentIndex(list.model->index(row));
            list.view->scrollTo(list.model->index(row));
        } else {
            list.view->clearSelection();
        }
    }
}

}  // namespace lp
