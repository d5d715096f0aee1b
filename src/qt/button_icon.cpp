#include "qt/button_icon.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

namespace lp {

namespace {

// Grey, and a third as strong: faint on the button face, yet its shape is
// still there to recognise.
constexpr double kDisabledOpacity = 0.35;

QPixmap Faded(const QPixmap& normal) {
    QImage image = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const int grey = qGray(pixel);
            line[x] = qRgba(grey, grey, grey, static_cast<int>(qAlpha(pixel) * kDisabledOpacity));
        }
    }
    QPixmap faded = QPixmap::fromImage(image);
    faded.setDevicePixelRatio(normal.devicePixelRatio());
    return faded;
}

}  // namespace

QIcon ButtonIcon(const QString& path, QSize size) {
    const QIcon source(path);
    QIcon icon;
    // Sharp on high-density screens too.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    for (qreal scale : {1.0, ratio}) {
        QPixmap normal = source.pixmap(size * scale);
        normal.setDevicePixelRatio(scale);
        icon.addPixmap(normal, QIcon::Normal);
        icon.addPixmap(normal, QIcon::Active);
        icon.addPixmap(Faded(normal), QIcon::Disabled);
        if (ratio == 1.0) break;
    }
    return icon;
}

}  // namespace lp
