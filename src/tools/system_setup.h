#pragma once
// What SYSTEM ("Setup System") does: the start-up and exit questions, the
// button bar, the window title mode, the three separator characters, the
// quote box and the word-wrap margins. OK stores them in the settings (and
// sets the bar and the title at once); lp.cfg is written at exit.

#include <string>
#include <string_view>
#include <vector>

namespace lp {

struct Settings;
class Ui;
class WindowSteps;

// The five lines of the dialog's Help button.
const std::vector<std::string>& SystemHelpLines();

// What the dialog's controls hold: the radio choices as the settings count
// them, the five numbers as the fields' texts.
struct SystemFields {
    bool askEraseWorkAtStart = false;  // 191, else 192
    int buttonBar = 1;                 // 201, 202, 203: 0, 1, 2
    bool askEraseWorkAtExit = false;   // 197, else 198
    int titleMode = 2;                 // 441, 442, 443: 0, 1, 2
    std::string taglineSeparator;      // 207
    std::string quoteSeparator;        // 208
    std::string tearlineChar;          // 212
    std::string leftMargin;            // 210
    std::string rightMargin;           // 211
    bool quoteBox = false;             // 113
};

class SystemSetup {
public:
    SystemSetup(Settings& settings, WindowSteps& window, Ui& ui) : settings_(settings), window_(window), ui_(ui) {}

    // Opening: the fields from the settings and the window's title mode.
    void SetUp();
    // What the controls hold; the dialog writes the user's choices here.
    SystemFields& fields() { return fields_; }
    const SystemFields& fields() const { return fields_; }
    // OK, in its order: the questions, the bar, the title, the numbers, the
    // quote box.
    void Ok();
    // 529 "Defaults": asks, and changes nothing whatever the answer.
    void Defaults();
    void Help();

private:
    Settings& settings_;
    WindowSteps& window_;
    Ui& ui_;
    SystemFields fields_;
};

}  // namespace lp
