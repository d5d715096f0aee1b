#pragma once
// A program directory in a temporary folder with the ports the start-up
// and exit sequences use, all recording.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/load_progress.h"
#include "state/app_state.h"
#include "shell/shell_ports.h"
#include "shell/startup.h"
#include "support/fake_ports.h"
#include "support/quiet_views.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace lp::test {

class RecordingShellView : public QuietShellView {
public:
    void AppendNotice(const std::string& text) override { calls.push_back("notice:" + text); }
    void RefreshView() override { calls.push_back("refresh"); }
    void ShowWelcome() override { calls.push_back("welcome"); }
    void ShowMessage() override { calls.push_back("message"); }
    void ShowGoodbye() override { calls.push_back("goodbye"); }
    void CheckTaglineFile() override { calls.push_back("taglines"); }
    std::vector<std::string> calls;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUpProgram() { SetUpState(state, dir.path(), 1024, 768, ui); }

    TempDir dir;
    AppState state;
    ScriptedUi ui;
    RecordingSound sound;
    FakeProcesses processes;
    FakeDialogs dialogs;
    RecordingShellView view;
    NoProgress progress;
    ShellPorts ports{ui, sound, processes, dialogs, view, progress};
};

}  // namespace lp::test
