#pragma once
// The header panel on screen: paints what HeaderPanelFor gives for the
// state at the moment of painting, and hands mouse presses on to its owner.
// It sits at the top-left corner of the client area and spans its full
// width, so its coordinates are the client's and its width is the client
// width; a press right of the panel reaches it too.

#include <QFont>
#include <QWidget>

#include <functional>

#include "view/header_panel.h"

namespace lp {

struct AppState;

class HeaderPanelWidget : public QWidget {
    Q_OBJECT
public:
    HeaderPanelWidget(const AppState& state, std::function<void(HeaderClick)> onClick,
                      QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const AppState& state_;
    std::function<void(HeaderClick)> onClick_;
    QFont font_;
};

}  // namespace lp
