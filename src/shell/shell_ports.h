#pragma once
// The ports the start-up and exit sequences work through, and what they ask
// of the main window's view.

#include <string>

#include "intake/open_packet.h"

namespace lp {

class LoadProgress;
class Processes;
class Sound;
class Ui;

// The main window as the sequences see it.
class ShellView : public PacketView {
public:
    // Text of the system's own in MessageEdit (the typing rules keep out).
    virtual void AppendNotice(const std::string& text) = 0;
    // Redraws the message view after the view mode or the text changed.
    virtual void RefreshView() = 0;
    virtual void ShowGoodbye() = 0;       // the packet's goodbye file
    virtual void CheckTaglineFile() = 0;  // creates lp.tag when it is missing
};

struct ShellPorts {
    Ui& ui;
    Sound& sound;
    Processes& processes;
    PacketDialogs& dialogs;
    ShellView& view;
    LoadProgress& progress;
};

}  // namespace lp
