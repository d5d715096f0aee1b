#pragma once
// The body views drawn by the program (colour text, @X, ANSI, Ctrl-A, pipe):
// a widget over the body area that paints the runs a renderer made, cell by
// cell, and forwards presses for the line marks. It decides nothing itself.

#include <QWidget>

#include <functional>
#include <set>
#include <vector>

#include "state/palette.h"

namespace lp {

class BodyViewWidget : public QWidget {
    Q_OBJECT
public:
    explicit BodyViewWidget(QWidget* parent = nullptr);

    // Rows count from the view's first row at the top of the body area. With
    // utf8 the runs' texts are UTF-8 (the renderers drew a UTF-8 message).
    void SetContent(std::vector<ColoredRun> runs, uint8_t fill, bool utf8 = false);
    // Inverts the row on screen until the next SetContent.
    void InvertRow(int row);
    // Inverts count cells of row from column on, until the next SetContent.
    void InvertCells(int row, int column, int count);
    // A press at y in the main window's client area.
    void SetPressHandler(std::function<void(int clientY)> handler) { onPress_ = std::move(handler); }

    const std::vector<ColoredRun>& runs() const { return runs_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::vector<ColoredRun> runs_;
    uint8_t fill_ = 0;
    bool utf8_ = false;
    std::set<int> inverted_;
    QRect invertedCells_;
    std::function<void(int)> onPress_;
};

}  // namespace lp
