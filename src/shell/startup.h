#pragma once
// From start to the first message on screen: the globals to their start-up
// values, the settings, and the start-up packet logic (keep or empty WORK,
// pick and unpack a new packet, or read the default database).

#include <string>

#include "shell/shell_ports.h"

namespace lp {

struct AppState;

// Every global to its start-up value, then lp.cfg and lp.pth. The window's
// default rectangle follows the screen size.
void SetUpState(AppState& state, const std::string& programDirectory, int screenWidth, int screenHeight,
                Ui& ui);

// handedPath: a packet named on the command line, opened in place of the
// packet manager's choice (empty: none).
void StartupPacket(AppState& state, ShellPorts& ports, const std::string& handedPath = {});

}  // namespace lp
