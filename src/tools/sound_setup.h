#pragma once
// What SOUNDS ("Setup Sounds") does: it shows one event at a time, its
// wave file path (101) and whether it is enabled (108), and stores what the
// user left there when another event is picked or OK is pressed. Picking
// stores in memory only; lp.snd is written by OK and by Defaults.

#include <string>
#include <string_view>
#include <vector>

namespace lp {

class Sounds;
class Ui;

// The five lines of the dialog's Help button.
const std::vector<std::string>& SoundHelpLines();

class SoundSetup {
public:
    SoundSetup(Sounds& sounds, Ui& ui) : sounds_(sounds), ui_(ui) {}

    // Opening: event 0 on show.
    void SetUp();
    // The user picked event in 102: the event on show is stored first.
    void Pick(int event);
    // The user's typing in 101 and clicks on 108.
    void SetPath(std::string_view text) { path_ = text; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    // OK: the event on show is stored and lp.snd rewritten.
    void Ok();
    // 349 "F": the file dialog on "*.wav" in the program directory.
    void Browse();
    // 518 "Tryout": plays what the table holds for the event on show.
    void Tryout();
    // 529 "Defaults", after the user's Yes; 101 and 108 keep what they show.
    void Defaults();
    void Help();

    int current() const { return current_; }
    const std::string& path() const { return path_; }
    bool enabled() const { return enabled_; }

private:
    void Store();
    void Show(int event);

    Sounds& sounds_;
    Ui& ui_;
    int current_ = -1;
    std::string path_;
    bool enabled_ = false;
};

}  // namespace lp
