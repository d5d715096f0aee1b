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
    // The packet manager; returns the chosen packet's absolute path, or
    // empty when the user chose nothing.
    virtual std::string RunPacketManager(AppState& state) = 0;
    // "Mail Packet Info", closing itself after five seconds.
    virtual void RunPacketInfo(const PacketInfo& info) = 0;
};

}  // namespace lp
