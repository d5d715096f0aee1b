#pragma once
// A Qt list model over a StringList or the message selector's lines, so
// list views and drop-downs show the program's lists without copying them
// into items: a packet of 100,000 messages stays one list.

#include <QAbstractListModel>

#include <functional>
#include <string>

namespace lp {

class MessageLines;
class StringList;

class StringListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // What the entries are: CP437 text from messages and packets, or file
    // names, which Linux writes in UTF-8.
    enum class Entries { kCp437, kFileNames };

    StringListModel(const StringList& list, QObject* parent = nullptr, Entries entries = Entries::kCp437);
    StringListModel(const MessageLines& lines, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Tells the views that the list changed.
    void Refresh();

private:
    std::function<int()> count_;
    // The entry at a row known to exist, into the buffer given.
    std::function<void(int, std::string&)> entry_;
    Entries entries_;
};

}  // namespace lp
