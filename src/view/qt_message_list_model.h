#pragma once
// The Message List window's table: a Qt model that reads each row from the
// plain MessageList as the view draws it, so 100,000 messages cost the view
// nothing until they are on screen.

#include <QAbstractTableModel>

namespace lp {

class MessageList;

class MessageListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    MessageListModel(MessageList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    // The rows are the list's anew (its rows or its columns changed).
    void Reset();
    // The same rows, to be read again.
    void Redraw();

private:
    MessageList& list_;
};

}  // namespace lp
