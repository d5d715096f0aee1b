#include "platform/qt/qt_paths.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

namespace lp {

QString NativePath(std::string_view path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string PathFromNative(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::string ShippedDataPath(std::string_view name) {
    return PathFromNative(QCoreApplication::applicationDirPath()) + "/../share/larkpost/" + std::string(name);
}

}  // namespace lp
