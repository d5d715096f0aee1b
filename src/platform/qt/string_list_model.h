#pragma once
// A Qt list model over a StringList, so list views and drop-downs show the
// program's lists without copying them into items: a packet of 100,000
// messages stays one list.

#include <QAbstractListModel>

namespace lp {

class StringList;

class StringListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // What the entries are: CP437 text from messages and packets, or file
    // names, which Linux writes in UTF-8.
    enum class Entries { kCp437, kFileNames };

    StringListModel(const StringList& list, QObject* parent = nullptr, Entries entries = Entries::kCp437);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Tells the views that the list changed.
    void Refresh();

private:
    const StringList& list_;
    Entries entries_;
};

}  // namespace lp
