#include "view/qt_message_list_model.h"

#include <algorithm>
#include <string>

#include "qt/qt_cp437.h"
#include "view/message_list.h"

namespace lp {

namespace {

// Replies stand this much further in than the message they answer, up to
// a depth past which a thread no longer moves right.
constexpr int kIndent = 2, kDeepest = 24;

QString Shown(const ListedText& text) { return text.utf8 ? Utf8ToQString(text.text) : ToQString(text.text); }

QString Ascii(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<int>(text.size())); }

}  // namespace

MessageListModel::MessageListModel(MessageList& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {}

int MessageListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : list_.RowCount(); }

int MessageListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_.ColumnCount();
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= list_.RowCount()) return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const ListedRow& row = list_.Row(index.row());
    const ListColumn column = list_.ColumnAt(index.column());
    if (role == Qt::ToolTipRole) {
        if (column == ListColumn::kStatus) return Ascii(StatusWordsOf(row));
        if (column == ListColumn::kNumber || column == ListColumn::kDate) return {};
    }
    switch (column) {
        case ListColumn::kStatus: return Ascii(StatusLetters(row));
        case ListColumn::kNumber: return ToQString(row.number);
        case ListColumn::kDate: return ToQString(row.date);
        case ListColumn::kFrom: return Shown(row.from);
        case ListColumn::kTo: return Shown(row.to);
        case ListColumn::kConference: return ToQString(row.conference);
        case ListColumn::kLine: return Utf8ToQString(row.line);
        case ListColumn::kSubject: break;
    }
    const QString subject = Shown(row.subject);
    if (role == Qt::ToolTipRole || !list_.threads()) return subject;
    // The thread view: a reply stands in from the message it answers, and a
    // message with replies says whether they are shown.
    const ThreadShape shape = list_.ShapeOf(index.row());
    const QString mark = !shape.hasReplies ? QStringLiteral("  ")
                         : shape.collapsed ? QStringLiteral("+ ")
                                           : QStringLiteral("- ");
    return QString(std::min(shape.depth, kDeepest) * kIndent, QChar(' ')) + mark + subject;
}

QVariant MessageListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= list_.ColumnCount())
        return {};
    return QString::fromLatin1(ListColumnTitle(list_.ColumnAt(section)));
}

void MessageListModel::sort(int column, Qt::SortOrder order) {
    beginResetModel();
    if (column < 0 || column >= list_.ColumnCount())
        list_.SortBy(std::nullopt);
    else
        list_.SortBy(list_.ColumnAt(column), order == Qt::DescendingOrder);
    endResetModel();
}

void MessageListModel::Reset() {
    beginResetModel();
    endResetModel();
}

void MessageListModel::Redraw() {
    if (list_.RowCount() > 0) emit dataChanged(index(0, 0), index(list_.RowCount() - 1, list_.ColumnCount() - 1));
}

}  // namespace lp
