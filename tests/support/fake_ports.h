#pragma once
// Stand-ins for the sound, process and packet-dialog ports that record what
// the operations asked of them.

#include <string>
#include <vector>

#include "formats/packet_info.h"
#include "intake/open_packet.h"
#include "platform/processes.h"
#include "platform/sound.h"
#include "platform/wave_player.h"
#include "state/command_context.h"

namespace lp::test {

class RecordingSound : public Sound {
public:
    void Play(int event) override { events.push_back(event); }
    std::vector<int> events;
};

// "start PATH" and "stop", in order.
class RecordingWavePlayer : public WavePlayer {
public:
    void Start(const std::string& path) override { calls.push_back("start " + path); }
    void Stop() override { calls.push_back("stop"); }
    std::vector<std::string> calls;
};

class FakeProcesses : public Processes {
public:
    ProcessResult Run(const std::vector<std::string>& arguments, const std::string& directory) override {
        runs.push_back(arguments);
        directories.push_back(directory);
        return result;
    }
    // Records the start and answers startsDetached; nothing runs.
    bool StartDetached(const std::vector<std::string>& arguments, const std::string& directory) override {
        detached.push_back(arguments);
        detachedDirectories.push_back(directory);
        return startsDetached;
    }
    ProcessResult result{true, 0, false, ""};
    std::vector<std::vector<std::string>> runs;
    std::vector<std::string> directories;
    bool startsDetached = true;
    std::vector<std::vector<std::string>> detached;
    std::vector<std::string> detachedDirectories;
};

class FakeDialogs : public PacketDialogs {
public:
    std::string RunPacketManager(AppState&) override {
        ++managerRuns;
        return choice;
    }
    void RunPacketInfo(const PacketInfo& info) override { shownBbs = info.bbsName; }
    std::string choice;
    int managerRuns = 0;
    std::string shownBbs;
};

// The window's steps as SYSTEM takes them: the bar it was told to show and
// its title mode; the other steps do nothing.
class RecordingWindow : public WindowSteps {
public:
    void RefreshSelectors() override {}
    void CloseWindow() override {}
    void ShowSentMessage() override {}
    void ShowMessage() override {}
    void CheckViewModeMenu() override {}
    void ScanSource() override {}
    void SelectCurrentSource() override {}
    void ShowSourceMessage() override {}
    void SetButtonBar(int position) override { bars.push_back(position); }
    void SetTitleMode(int mode) override { titleMode = mode; }
    int TitleMode() const override { return titleMode; }

    std::vector<int> bars;
    int titleMode = 2;
};

}  // namespace lp::test
