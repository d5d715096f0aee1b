#pragma once
// The port of the dialogs that opening a packet runs; QtPacketDialogs is
// its Qt side.

#include <string>

namespace lp {

struct AppState;
struct PacketInfo;

class PacketDialogs {
public:
    virtual ~PacketDialogs() = default;
    // Each body stands for the user cancelling at once (nothing chosen,
    // nothing changed), so a test's fake overrides only what it scripts; see
    // view/view_dialogs.h.
    // The packet manager; returns the chosen packet's absolute path, or
    // empty when the user chose nothing.
    virtual std::string RunPacketManager(AppState& /*state*/) { return {}; }
    // "Mail Packet Info", closing itself after five seconds.
    virtual void RunPacketInfo(const PacketInfo& /*info*/) {}
};

}  // namespace lp
