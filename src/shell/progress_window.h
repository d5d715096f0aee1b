#pragma once
// The progress window PARUSE the loader runs in: a red bar that grows with
// the part of the file read, and the count of messages processed.

#include <QDialog>
#include <QElapsedTimer>

#include "intake/load_progress.h"

class QLabel;

namespace lp {

class ProgressWindow : public QDialog, public LoadProgress {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    void Open() override;
    void Show(int32_t count, int64_t position, int64_t size) override;
    void Close() override;

    // Width of the bar for position of size: 517 pixels for the whole file.
    static int BarWidth(int64_t position, int64_t size);
    int barWidth() const { return barWidth_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Draw();

    QLabel* count_;
    int barWidth_ = 0;
    QElapsedTimer sinceDrawn_;
};

}  // namespace lp
