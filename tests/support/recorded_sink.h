#pragma once
// Hearing what the program plays: a PulseAudio server of the test's own that
// plays into a null sink, and a recording of that sink's monitor. The server
// lives in a temporary directory with its own HOME and XDG_RUNTIME_DIR (it
// never meets the user's sound server; it works as root), and this process's
// sound clients are pointed at it through PULSE_SERVER, so it must be made
// before Qt Multimedia is first used. The sink is loaded with norewinds=1:
// without it the server may take back the start of a stream from the monitor.
//
//   RecordedSink sink;                  // started() or why()
//   sink.StartRecording();
//   ... play ...
//   std::vector<int16_t> heard = sink.StopRecording();
//   HeardMs(heard, 3000, 8000);         // ms of sound at that level

#include <QProcess>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lp::test {

class TempDir;

class RecordedSink {
public:
    // The recording: 16-bit mono at this rate.
    static constexpr int kRate = 44100;

    // The programs this needs that are not installed; empty when all are.
    static std::string MissingPrograms();

    RecordedSink();
    ~RecordedSink();
    RecordedSink(const RecordedSink&) = delete;
    RecordedSink& operator=(const RecordedSink&) = delete;

    bool started() const { return why_.empty(); }
    // Why the server could not be started.
    const std::string& why() const { return why_; }

    // Starts recording the monitor; false (and why()) when the recorder
    // does not start.
    bool StartRecording();
    // Ends the recording and hands back its samples.
    std::vector<int16_t> StopRecording();

private:
    QProcessEnvironment Environment() const;

    std::unique_ptr<TempDir> dir_;
    std::string socket_;
    QProcess server_;
    QProcess recorder_;
    std::string why_;
};

// How many milliseconds of samples stand at a level between low and high:
// the 1 ms blocks whose loudest sample lies in [low, high]. A sound made of
// full-scale square waves at one level is heard for that many milliseconds,
// whatever the resampling on the way did to its edges.
int HeardMs(const std::vector<int16_t>& samples, int low, int high);

}  // namespace lp::test
