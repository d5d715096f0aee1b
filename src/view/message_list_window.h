#pragma once
// The Message List window: a window of its own beside the main window, open
// while the user reads, with a row a message (view/message_list.h). It
// only draws and passes keys on: the rows, their order, the threads and
// what Enter does are the list's.

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "view/message_list.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeView;

namespace lp {

class MessageListModel;

class MessageListWindow : public QWidget {
    Q_OBJECT
public:
    // programDirectory: where lp.lst keeps the window's place. parent: the
    // main window, which the window opens beside and closes with.
    MessageListWindow(Reading& reading, std::string programDirectory, QWidget* parent);
    ~MessageListWindow() override;

    // Shows the window (where it stood last, else beside the main window),
    // in front, on the message on show.
    void Open();
    // After a move of the main window: the rows follow its view mode and
    // source, and the row of the message on show is selected.
    void Follow();
    // After a load: the rows are made again.
    void Reload();
    // Search results in place of the messages, in the window opened.
    void ShowResults(std::vector<ListedResult> results);
    // Back to the messages of the view mode.
    void ShowMessages();

    MessageList& list() { return list_; }
    QTreeView* view() const { return view_; }
    // Writes lp.lst: the place and the thread switch.
    void SavePlace();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Place();
    void Rebuilt();
    void Select(int row);
    void Activate(const QModelIndex& index);
    int CurrentRow() const;

    MessageList list_;
    std::string programDirectory_;
    MessageListModel* model_;
    QTreeView* view_;
    QCheckBox* threads_;
    QLabel* summary_;
    QPushButton* messages_;
    bool placed_ = false;
    // A load while the window was hidden: the rows are made again when it opens.
    bool stale_ = false;
};

}  // namespace lp
