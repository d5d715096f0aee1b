#include "support/recorded_sink.h"

#include "support/temp_dir.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace lp::test {

namespace {

constexpr const char* kSinkName = "larkpost_heard";
// A server that does not answer within this long will not.
constexpr int kServerStartMs = 10000;
constexpr int kRecorderStartMs = 5000;
// What the monitor still holds back when the recording is stopped: the
// recorder's latency, asked for below, and some to spare.
constexpr int kRecorderTailMs = 150;

void SpinFor(int ms) {
    QDeadlineTimer until(ms);
    while (!until.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

}  // namespace

std::string RecordedSink::MissingPrograms() {
    std::string missing;
    for (const char* program : {"pulseaudio", "pactl", "parec"}) {
        if (!QStandardPaths::findExecutable(program).isEmpty()) continue;
        missing += missing.empty() ? "" : ", ";
        missing += program;
    }
    return missing;
}

RecordedSink::RecordedSink() : dir_(std::make_unique<TempDir>()) {
    const std::string runtime = dir_->MakeDir("runtime");
    dir_->MakeDir("home");
    QFile::setPermissions(QString::fromStdString(runtime),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    socket_ = runtime + "/native";

    // Arguments go to the program as they are: no shell reads them.
    server_.setProcessEnvironment(Environment());
    server_.setProcessChannelMode(QProcess::MergedChannels);
    // A server left behind by a killed test ends 20 s after its last client.
    server_.start("pulseaudio",
                  {"-n", "--daemonize=no", "--exit-idle-time=20", "--use-pid-file=no", "--log-target=stderr",
                   QString::fromStdString("--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_),
                   QString::fromStdString(std::string("--load=module-null-sink norewinds=1 sink_name=") + kSinkName)});
    if (!server_.waitForStarted()) {
        why_ = "pulseaudio did not start: " + server_.errorString().toStdString();
        return;
    }
    QDeadlineTimer until(kServerStartMs);
    while (!until.hasExpired() && server_.state() == QProcess::Running) {
        QProcess info;
        info.setProcessEnvironment(Environment());
        info.start("pactl", {"info"});
        if (info.waitForFinished(2000) && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0) {
            // This process's own sound clients (Qt Multimedia) play here.
            qputenv("PULSE_SERVER", QByteArray::fromStdString("unix:" + socket_));
            return;
        }
        QThread::msleep(50);
    }
    server_.waitForFinished(100);
    why_ = "the PulseAudio server did not answer: " + server_.readAll().right(400).toStdString();
}

RecordedSink::~RecordedSink() {
    for (QProcess* process : {&recorder_, &server_}) {
        if (process->state() == QProcess::NotRunning) continue;
        process->terminate();
        if (!process->waitForFinished(2000)) {
            process->kill();
            process->waitForFinished(2000);
        }
    }
}

QProcessEnvironment RecordedSink::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No session bus: the server must not announce itself to a desktop.
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    env.insert("HOME", QString::fromStdString(dir_->File("home")));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir_->File("runtime")));
    env.insert("PULSE_SERVER", QString::fromStdString("unix:" + socket_));
    return env;
}

bool RecordedSink::StartRecording() {
    recorder_.setProcessEnvironment(Environment());
    recorder_.start("parec", {QString("--device=%1.monitor").arg(kSinkName), "--format=s16le",
                              QString("--rate=%1").arg(kRate), "--channels=1", "--raw", "--latency-msec=20"});
    if (!recorder_.waitForStarted()) {
        why_ = "parec did not start: " + recorder_.errorString().toStdString();
        return false;
    }
    // The sink runs all the time (nothing suspends it): once samples come,
    // the recording hears whatever is played from now on.
    if (!recorder_.waitForReadyRead(kRecorderStartMs)) {
        why_ = "parec recorded nothing: " + recorder_.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

std::vector<int16_t> RecordedSink::StopRecording() {
    SpinFor(kRecorderTailMs);
    recorder_.terminate();
    recorder_.waitForFinished(2000);
    const QByteArray bytes = recorder_.readAllStandardOutput();
    std::vector<int16_t> samples(static_cast<size_t>(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

int HeardMs(const std::vector<int16_t>& samples, int low, int high) {
    constexpr size_t kBlock = RecordedSink::kRate / 1000;
    int heard = 0;
    for (size_t at = 0; at + kBlock <= samples.size(); at += kBlock) {
        int peak = 0;
        for (size_t i = at; i < at + kBlock; ++i) peak = std::max(peak, std::abs(int{samples[i]}));
        if (peak >= low && peak <= high) ++heard;
    }
    return heard;
}

}  // namespace lp::test
