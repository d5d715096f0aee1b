#include "qt/qt_processes.h"

#include "qt/qt_paths.h"

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStringList>

namespace lp {

ProcessResult QtProcesses::Run(const std::vector<std::string>& arguments, const std::string& workingDirectory) {
    ProcessResult result;
    if (arguments.empty() || arguments.front().empty()) {
        result.output = "no program named";
        return result;
    }
    // Arguments and paths are the file system's own bytes, not CP437 text.
    QStringList rest;
    for (size_t i = 1; i < arguments.size(); ++i) rest << NativePath(arguments[i]);

    QProcess process;
    process.setProgram(NativePath(arguments.front()));
    process.setArguments(rest);
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingDirectory.empty())
        process.setWorkingDirectory(NativePath(workingDirectory));

    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start();
    if (!process.waitForStarted(-1)) {
        result.output = process.errorString().toStdString();
        return result;
    }
    result.started = true;
    // No event is handled between this test and exec(), so finished cannot
    // slip by unseen. User input stays out: the caller is in the middle of
    // a command and must not be re-entered, but the window still repaints.
    if (process.state() != QProcess::NotRunning) loop.exec(QEventLoop::ExcludeUserInputEvents);

    QByteArray output = process.readAll();
    result.output.assign(output.constData(), static_cast<size_t>(output.size()));
    if (process.exitStatus() == QProcess::CrashExit) {
        result.crashed = true;
    } else {
        result.exitCode = process.exitCode();
    }
    return result;
}

bool QtProcesses::StartDetached(const std::vector<std::string>& arguments, const std::string& workingDirectory) {
    if (arguments.empty() || arguments.front().empty()) return false;
    QStringList rest;
    for (size_t i = 1; i < arguments.size(); ++i) rest << NativePath(arguments[i]);
    // The child is handed over to init at once, so none is left to reap;
    // a program that cannot be executed is still reported here.
    return QProcess::startDetached(NativePath(arguments.front()), rest,
                                   workingDirectory.empty() ? QString() : NativePath(workingDirectory));
}

}  // namespace lp
