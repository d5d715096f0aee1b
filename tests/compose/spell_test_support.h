#pragma once
// What the spelling tests share: a program directory with a dictionary, the
// edit box and the ports, and a SPELL stand-in that records what it was
// opened with and acts as the test tells it.

#include <functional>
#include <string>
#include <vector>

#include "compose/compose_dialogs.h"
#include "compose/spell_setup.h"
#include "platform/text_buffer.h"
#include "state/app_state.h"
#include "support/fake_ports.h"
#include "support/quiet_views.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "view/navigation.h"

namespace lp::test {

struct SpellAsked {
    std::string grab, selected;
};

class FakeSpellDialogs : public ComposeDialogs {
public:
    void RunSpellSetup(AppState& state, EditBox& edit, Sound& sound) override {
        int start = 0, end = 0;
        edit.GetSelection(&start, &end);
        asked.push_back({state.spellGrab, edit.TextBetween(start, end)});
        SpellSetup setup(state, edit, ui, sound);
        setup.SetUp();
        if (act) act(setup);
    }
    ScriptedUi ui;
    std::function<void(SpellSetup&)> act;
    std::vector<SpellAsked> asked;
};

class SpellFixture {
protected:
    explicit SpellFixture(const std::string& words) {
        state.programDirectory = dir.path();
        if (!words.empty()) dir.Write("lp.spl", words);
    }

    TempDir dir;
    AppState state;
    ScriptedUi ui;
    RecordingSound sound;
    TextBuffer edit;
    QuietReadingView view;
    Reading reading{state, edit, ui, sound, view};
    FakeSpellDialogs dialogs;
};

}  // namespace lp::test
