#include "platform/qt/string_list_model.h"

#include "formats/string_list.h"
#include "formats/text.h"
#include "platform/qt/qt_cp437.h"

namespace lp {

StringListModel::StringListModel(const StringList& list, QObject* parent, Entries entries)
    : QAbstractListModel(parent), list_(list), entries_(entries) {}

int StringListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : list_.Count(); }

QVariant StringListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= list_.Count()) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    // Names from name blocks carry blanks up to 128 characters; they are
    // shown without them.
    std::string_view entry = TrailingBlanksTrimmed(list_.At(index.row()));
    return entries_ == Entries::kFileNames ? SystemText(entry) : ToQString(entry);
}

void StringListModel::Refresh() {
    beginResetModel();
    endResetModel();
}

}  // namespace lp
