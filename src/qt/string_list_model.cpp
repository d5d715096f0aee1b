/*
 * Serves two kinds of list through one Qt model by wrapping each in two closures, one giving the
 * count and one the text of a row, which rowCount and data then call.
 */
#include "qt/string_list_model.h"

#include "formats/message_lines.h"
#include "formats/string_list.h"
#include "formats/text.h"
#include "qt/qt_cp437.h"

namespace lp {

// The closures hold the list by reference, so it must outlive the model.
StringListModel::StringListModel(const StringList& list, QObject* parent, Entries entries)
    : QAbstractListModel(parent),
      count_([&list] { return list.Count(); }),
      entry_([&list](int row, std::string& entry) { entry.assign(list.At(row)); }),
      entries_(entries) {}

StringListModel::StringListModel(const MessageLines& lines, QObject* parent)
    : QAbstractListModel(parent),
      count_([&lines] { return lines.Count(); }),
      entry_([&lines](int row, std::string& entry) { lines.LineInto(row, entry); }),
      entries_(Entries::kCp437) {}

int StringListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_(); }

// The row is checked against the present count, as an index may date from before the list shrank.
QVariant StringListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count_()) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    std::string text;
    entry_(index.row(), text);
    // Names from name blocks carry blanks up to 128 characters; they are
    // shown without them.
    std::string_view entry = TrailingBlanksTrimmed(text);
    return entries_ == Entries::kFileNames ? SystemText(entry) : ToQString(entry);
}

void StringListModel::Refresh() {
    // Nothing happens between the two calls: the list must already have changed.
    beginResetModel();
    endResetModel();
}

}  // namespace lp
