#pragma once
// The end of a run: the goodbye file, the window geometry and the settings
// written, the outbox packed into the reply packet on request, and WORK
// emptied. Only the replies of the packet read are packed; the user is told
// whose others wait, and why.

#include <string>
#include <vector>

#include "shell/shell_ports.h"

namespace lp {

struct AppState;

struct WindowGeometry {
    int x = 0, y = 0, clientWidth = 0, clientHeight = 0;
};

// The archiver's paths: the reply packet in the REP directory, then the
// outbox file.
std::vector<std::string> ReplyPacketPaths(const AppState& state);

// Not for a second instance, which ends without touching any file.
void ExitSequence(AppState& state, ShellPorts& ports, const WindowGeometry& window);

// Exit button 511: asks first; true when the program is to end.
[[nodiscard]] bool LeaveProgram(Ui& ui, Sound& sound);

}  // namespace lp
