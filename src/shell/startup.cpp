#include "shell/startup.h"

#include <optional>

#include "databases/database_rewrite.h"
#include "formats/database_names.h"
#include "formats/settings_files.h"
#include "intake/handed_packet.h"
#include "intake/loader.h"
#include "intake/open_packet.h"
#include "intake/scan_while_unpacking.h"
#include "intake/twit_filter.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "tables/sound_events.h"
#include "state/app_state.h"

namespace lp {

namespace {


// What a killed write left behind is invisible to the user and would pile
// up; only names our own writers give are touched. Earlier versions wrote
// every pack and delete through the one name temp.xdb beside the file.
void RemoveOrphans(const AppState& state) {
    const std::string& program = state.programDirectory;
    for (const std::string& directory :
         {program, ResolvePath(program, state.paths().repDir), ResolvePath(program, state.paths().workDir),
          ResolvePath(program, state.paths().backupsDir), OutboxDirectory(program)}) {
        RemoveOrphanTemporaries(directory);
        if (const std::string old = JoinPath(directory, kTempFile); FileExists(old)) RemoveFile(old);
    }
}

}  // namespace

void SetUpState(AppState& state, const std::string& programDirectory, int screenWidth, int screenHeight,
                Ui& ui) {
    state = AppState{};
    state.programDirectory = programDirectory;
    LoadSettingsAtStartup(programDirectory, screenWidth, screenHeight, state.settings, ui);
    // Before the first load, which the filter already applies to.
    ReadTwitFile(programDirectory, state.twitFilter, ui);
}

void StartupPacket(AppState& state, ShellPorts& ports, const std::string& handedPath) {
    Ui& ui = ports.ui;
    CreateDirectories(state.programDirectory, state.paths(), ui);
    RemoveOrphans(state);
    // A packet handed from outside goes into the QWK folder and stands for
    // the packet manager's choice; the questions about WORK stay.
    std::string handed;
    if (!handedPath.empty()) {
        HandedPacket packet = TakeHandedPacket(state, handedPath);
        if (packet.taken.ok)
            handed = JoinPath(ResolvePath(state.programDirectory, state.paths().qwkDir), packet.name);
        else
            ui.MessageBox(packet.taken.error, kCaption, kBoxExclamation);
    }
    // A WORK that an unpack cut short left is never read, nor asked about.
    const bool halfUnpacked = ClearHalfUnpackedWork(state, ui);
    CheckPackets(state);
    if (halfUnpacked) state.workHasControl = false;

    if (state.workHasControl) {
        bool erase = !state.settings.askEraseWorkAtStart ||
                     ui.MessageBox("\r\nErase WORK directory?", kCaption, kBoxYesNoQuestion) != kAnswerNo;
        if (erase) EraseWork(state, ui);
        CheckPackets(state);
    }
    if (!state.workHasControl && !state.qwkHasPacket) {
        {
            SystemInsertion notice(state);
            ports.view.AppendNotice("No INBOX or QWK packets found.\r\n");
        }
        state.viewMode = ViewMode::kOther;
        ports.view.RefreshView();
    }
    // The packet chosen now is scanned while it is unpacked, for its load below.
    std::optional<ScanWhileUnpacking> scanning;
    if (!state.workHasControl && state.qwkHasPacket) {
        ports.sound.Play(sound::kPacketInfo);
        state.chosenFile.clear();
        state.chosenFile = handed.empty() ? ports.dialogs.RunPacketManager(state) : handed;
        if (!state.chosenFile.empty()) {
            Unpack(state, state.chosenFile, ui, ports.processes, ports.progress, &scanning.emplace(state));
            ResetIndexes(state);
            SelectSource(state, MessageSource::kInbox, "MESSAGES.DAT");
            CheckPackets(state);
        }
    }
    if (!state.workHasControl) {
        SelectSource(state, MessageSource::kDatabase, DatabaseFileName("Default DB"));
        LoadMessages(state, ui, ports.sound, ports.progress);
        if (state.totalCount > 0) ports.view.ShowMessage();
    }
    ports.view.RefreshView();
    ports.view.ShowWelcome();
    FillDatabaseSelector(state, ui);
    if (state.workHasControl) {
        AfterUnpack(state, ui, ports.sound, ports.progress, scanning ? &*scanning : nullptr);
        if (state.totalCount > 0) ports.view.ShowMessage();
    }
    ports.view.CheckTaglineFile();

    const PacketInfo& info = state.packetInfo();
    if (state.repHasReply &&
        ui.MessageBox("The REP dir contains a reply packet.\r\n\r\nDelete reply packet?", kCaption,
                      kBoxYesNoQuestion | kBoxSecondDefault) == kAnswerYes &&
        !info.repFileName.empty())
        RemoveFile(JoinPath(ResolvePath(state.programDirectory, state.paths().repDir), info.repFileName));
    if (state.outboxHasMessages &&
        ui.MessageBox("The OUTBOX contains messages.\r\n\r\nDelete outbox messages?", kCaption,
                      kBoxYesNoQuestion | kBoxSecondDefault) == kAnswerYes &&
        !info.msgFileName.empty())
        RemoveFile(JoinPath(OutboxDirectory(state.programDirectory), info.msgFileName));
}

}  // namespace lp
