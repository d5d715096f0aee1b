/*
 * Converts paths between raw bytes and QString in the file system's encoding, and builds the
 * shipped files' paths from the program's folder, which Qt knows only once the application object
 * exists.
 */
#include "qt/qt_paths.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace lp {

QString NativePath(std::string_view path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string PathFromNative(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::string ProgramFolder() { return PathFromNative(QCoreApplication::applicationDirPath()); }

std::string SharedPathBeside(std::string_view programFolder, std::string_view relative) {
    const std::string path = std::string(programFolder) + "/../share/" + std::string(relative);
    // cleanPath works on the text alone, so the file need not exist: /opt/x/bin/../share/a becomes
    // /opt/x/share/a.
    return PathFromNative(QDir::cleanPath(NativePath(path)));
}

std::string ShippedDataPathBeside(std::string_view programFolder, std::string_view name) {
    return SharedPathBeside(programFolder, "larkpost/" + std::string(name));
}

std::string ShippedDataPath(std::string_view name) { return ShippedDataPathBeside(ProgramFolder(), name); }

}  // namespace lp
