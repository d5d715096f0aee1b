#pragma once
// The progress window PARUSE the loader runs in: a red bar that grows with
// the part of the file read, and the count of messages processed. The
// built-in unpacker runs in it too, counting the bytes of the packet read.
// It comes up only once the work has run for a fifth of a second: a small
// packet opens without a window flashing by.

#include <QDialog>
#include <QElapsedTimer>

#include "platform/load_progress.h"

class QLabel;

namespace lp {

class ProgressWindow : public QDialog, public LoadProgress {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    void Open() override;
    void Show(int32_t count, int64_t position, int64_t size) override;
    void OpenUnpack() override;
    void OpenPack() override;
    void ShowUnpacked(int64_t done, int64_t size) override;
    void Close() override;

    // Between an Open and its Close: the program is in a load or an unpack.
    bool running() const { return running_; }

    // Width of the bar for position of size: 517 pixels for the whole file.
    static int BarWidth(int64_t position, int64_t size);
    int barWidth() const { return barWidth_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Draw();
    void Start(const QString& title, const QString& countLabel);
    void Advance(const QString& count, int64_t position, int64_t size);

    QLabel* label_;
    QLabel* count_;
    int barWidth_ = 0;
    bool running_ = false;
    QElapsedTimer sinceDrawn_;
    QElapsedTimer sinceStart_;  // of the work on now: the window shows only for work that lasts
};

}  // namespace lp
