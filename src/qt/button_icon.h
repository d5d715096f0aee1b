#pragma once
// The pictures of the button bars. Their coloured line drawings, greyed the
// way the style greys icons, still look much like the enabled ones; a
// disabled button shows its picture faded instead, so what cannot be
// clicked is seen at a glance.

#include <QIcon>
#include <QSize>
#include <QString>

namespace lp {

// The picture at resource path drawn at size, with a faded disabled form.
QIcon ButtonIcon(const QString& path, QSize size);

}  // namespace lp
