#pragma once
// Opening a packet: which packets are there, emptying WORK, unpacking a
// packet into it, reading control.dat and loading the messages, and the
// database selector that names the source being read.

#include <string>
#include <string_view>

#include "intake/intake_dialogs.h"

namespace lp {

struct AppState;
class LoadProgress;
struct PacketInfo;
class Processes;
class ScanWhileUnpacking;
class Sound;
class Ui;

// What opening a packet asks of the reading view.
class PacketView {
public:
    virtual ~PacketView() = default;
    virtual void ShowWelcome() = 0;    // the packet's welcome file
    virtual void ShowMessage() = 0;    // the message at currentPosition
    virtual void ShowNoMessage() = 0;  // nothing on show: the load found nothing
};

// A file of the QWK folder the packet manager offers at start: a QWK packet
// by its name (*.?w?), a Blue Wave packet by its name, a SOUP packet (a ZIP).
bool IsPacketName(std::string_view fileName);

// Sets the four packet flags of state.
void CheckPackets(AppState& state);

// Deletes the files in WORK (subdirectories stay). Refuses, with a message,
// to empty the program directory, one of its parents, the home directory
// or "/"; returns false then.
bool EraseWork(AppState& state, Ui& ui);

// Runs the unarchiver command on packet (an absolute path) into WORK and
// waits for it; the built-in one shows its progress. A failure (cannot
// start, exit status, nothing unpacked) is reported with what the program
// printed, and WORK is emptied of what the unpack wrote; returns false then.
// While it runs WORK holds a marker naming the packet, taken away when the
// unpack is whole, so that one cut short by a kill is known at the next start.
// With scanning, the built-in unpacker lets it scan the message file as it
// lands, for the load that follows (AfterUnpack with the same scanning).
bool Unpack(AppState& state, const std::string& packet, Ui& ui, Processes& processes, LoadProgress& progress,
            ScanWhileUnpacking* scanning = nullptr);

// At start-up: when WORK holds what an unpack that never finished left, empties
// it and tells the user so, naming the packet. Returns true when it did, and
// WORK is not to be read then.
bool ClearHalfUnpackedWork(AppState& state, Ui& ui);

// Reads control.dat, derives the reply names, loads the messages of the
// current source and selects it in DatabaseSelector.
void AfterUnpack(AppState& state, Ui& ui, Sound& sound, LoadProgress& progress,
                 ScanWhileUnpacking* scanning = nullptr);

void FillDatabaseSelector(AppState& state, Ui& ui);
// Selects the DatabaseSelector entry of the current source: INBOX for
// MESSAGES.DAT, OUTBOX for an outbox file, else the database whose file
// is sourceFileName. With no such entry nothing is selected.
void SelectCurrentSource(AppState& state);

// File menu "Open QWK...": the packet manager, then erase, unpack, load and
// show. Returns false when the user chose nothing (nothing has changed).
[[nodiscard]] bool OpenQwk(AppState& state, PacketDialogs& dialogs, PacketView& view, Ui& ui, Sound& sound,
             Processes& processes, LoadProgress& progress);

// A packet dropped on the window: taken into the QWK folder as one named on
// the command line is (TakeHandedPacket), then opened as one picked in the
// packet manager. False when it was refused, which a box has said.
[[nodiscard]] bool OpenHandedPacket(AppState& state, const std::string& path, PacketView& view, Ui& ui,
                                    Sound& sound, Processes& processes, LoadProgress& progress);

// File menu "Save REP...": the reply packet is made at exit.
void SaveRep(Ui& ui);

// View menu "Packet Info...".
void PacketInfoDialog(AppState& state, PacketDialogs& dialogs, Sound& sound);

}  // namespace lp
