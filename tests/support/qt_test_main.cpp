// The main of the widget tests: a QApplication on the offscreen platform,
// so the tests run without a display.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QStandardPaths>
#include <QtGlobal>
#include <gtest/gtest.h>

#include "qt/qt_wave_player.h"

#include <cstdlib>
#include <string>

namespace {

void QuietHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // The offscreen platform cannot size or raise windows and says so.
    if (message.contains("propagateSizeHints") || message.contains("does not support raise")) return;
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        std::string dir = QDir::tempPath().toStdString() + "/larkpost-xdg-" + std::to_string(getuid());
        QDir().mkpath(QString::fromStdString(dir));
        QFile::setPermissions(QString::fromStdString(dir), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                               QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(dir));
    }
    qInstallMessageHandler(QuietHandler);
    // Dialogs that keep their state (the file dialog) write to a test
    // location, not to the user's settings.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // A desktop font of that many points, as users set them (the dialogs
    // must grow to it); QT_SCALE_FACTOR scales the whole screen beside it.
    if (const QByteArray points = qgetenv("LARKPOST_TEST_FONT_POINTS"); !points.isEmpty()) {
        QFont font = QApplication::font();
        font.setPointSize(points.toInt());
        QApplication::setFont(font);
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    lp::ReleaseSoundsBeforeExit();
    return result;
}
