#include "support/modal_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace lp::test {

namespace {

constexpr int kPollMs = 10;
constexpr int kLeftOpenMs = 5000;

std::string Describe(const QWidget* widget) {
    if (!widget) return "nothing";
    return "\"" + widget->objectName().toStdString() + "\" (" + widget->windowTitle().toStdString() + ")";
}

struct Pending {
    ModalAction act;
    int timeoutMs;
    CallSite where;
};

class Driver : public QObject {
public:
    explicit Driver(QObject* parent) : QObject(parent) {
        connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
        timer_.start(kPollMs);
    }

    void Queue(Pending pending) {
        if (queue_.empty()) waiting_.restart();
        queue_.push_back(std::move(pending));
    }

    void ExpectDone(CallSite where) {
        for (const auto& pending : queue_)
            ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
                << "no modal dialog came up for the action queued at line " << pending.where.line();
        queue_.clear();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A dialog that is hidden and shown again is a new target.
        if (event->type() == QEvent::Hide && watched == lastActed_) {
            watched->removeEventFilter(this);
            lastActed_ = nullptr;
        }
        return false;
    }

private:
    void Tick() {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog whose action still runs (it waits in a nested loop, under
        // a box that has just closed, say) is not the next one: the action
        // goes on with it itself.
        const bool running = std::find(running_.begin(), running_.end(), modal) != running_.end();
        if (!queue_.empty() && modal && modal != lastActed_ && !running) {
            Act(modal);
            return;
        }
        if (!queue_.empty() && waiting_.elapsed() > queue_.front().timeoutMs) {
            const auto& where = queue_.front().where;
            ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
                << "no modal dialog came up within " << queue_.front().timeoutMs << " ms";
            queue_.pop_front();
            waiting_.restart();
        }
        WatchUnattended(modal);
    }

    void Act(QWidget* modal) {
        Pending pending = std::move(queue_.front());
        queue_.pop_front();
        waiting_.restart();
        if (lastActed_) lastActed_->removeEventFilter(this);
        lastActed_ = modal;
        modal->installEventFilter(this);
        unattended_ = nullptr;
        // Queued, so that a nested exec() inside the action leaves this
        // timer free to serve the dialog it opens.
        QMetaObject::invokeMethod(
            this, [this, act = std::move(pending.act), target = QPointer<QWidget>(modal)] {
                if (!target) return;
                running_.push_back(target.data());
                act(target);
                running_.pop_back();
            },
            Qt::QueuedConnection);
    }

    void WatchUnattended(QWidget* modal) {
        if (!modal) {
            unattended_ = nullptr;
            return;
        }
        if (modal != unattended_) {
            unattended_ = modal;
            openSince_.restart();
            return;
        }
        if (openSince_.elapsed() < kLeftOpenMs) return;
        ADD_FAILURE() << "modal dialog " << Describe(modal) << " left open; closing it";
        unattended_ = nullptr;
        CloseModal(modal);
    }

    QTimer timer_;
    std::deque<Pending> queue_;
    QElapsedTimer waiting_;  // since the front action's turn came
    QPointer<QWidget> lastActed_;
    std::vector<QWidget*> running_;  // the dialogs whose actions are on the stack, innermost last
    QPointer<QWidget> unattended_;
    QElapsedTimer openSince_;
};

// Owned by the application, so it goes before the event dispatcher does.
Driver& TheDriver() {
    static QPointer<Driver> driver;
    if (!driver) driver = new Driver(qApp);
    return *driver;
}

}  // namespace

void OnNextModal(ModalAction act, int timeoutMs, CallSite where) {
    TheDriver().Queue({std::move(act), timeoutMs, where});
}

void ExpectModalsDone(CallSite where) { TheDriver().ExpectDone(where); }

void ClickBoxButton(QWidget* box, QMessageBox::StandardButton button) {
    auto* messageBox = qobject_cast<QMessageBox*>(box);
    QAbstractButton* target = messageBox ? messageBox->button(button) : nullptr;
    if (!target) {
        ADD_FAILURE() << "no button " << static_cast<int>(button) << " in " << Describe(box);
        CloseModal(box);
        return;
    }
    target->click();
}

void ClickChild(QWidget* dialog, const QString& name) {
    auto* button = Child<QAbstractButton>(dialog, name);
    if (!button) {
        CloseModal(dialog);
        return;
    }
    button->click();
}

void CloseModal(QWidget* modal) {
    if (!modal) return;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
        return;
    }
    modal->close();
}

}  // namespace lp::test
