#include "shell/exit_sequence.h"

#include <ctime>
#include <optional>
#include <vector>

#include "compose/bluewave_reply_packet.h"
#include "compose/reply_packet.h"
#include "compose/soup_reply_packet.h"
#include "formats/settings_files.h"
#include "formats/text.h"
#include "intake/converted_packet.h"
#include "intake/open_packet.h"
#include "platform/archive_command.h"
#include "platform/dos_pattern.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "tables/sound_events.h"
#include "state/app_state.h"

namespace lp {

namespace {
// The frame around the client area, as the stored window size counts it.
constexpr int kFrameWidth = 8, kFrameHeight = 46;

// The systems (by their id, the name of their .MSG file) whose replies wait
// in OUTBOX beside those of the packet read now, which may have none.
std::vector<std::string> OtherSystemsWithReplies(const AppState& state) {
    std::vector<std::string> systems;
    for (const std::string& name : FindFiles(OutboxDirectory(state.programDirectory), "*.msg")) {
        if (EqualsNoCase(name, state.packetInfo().msgFileName)) continue;
        systems.push_back(name.substr(0, name.rfind('.')));
    }
    return systems;
}

// A reply packet is named for the system of the packet read and packs only
// its .MSG; the others' replies are no failure of the packer.
void SayWhyRepliesWait(const AppState& state, const std::vector<std::string>& systems, Ui& ui) {
    std::string names;
    for (const std::string& system : systems) names += (names.empty() ? "" : ", ") + system;
    const std::string& now = state.packetInfo().bbsId;
    ui.MessageBox("\r\nReplies for " + names + " wait in the OUTBOX.\r\n\r\n" +
                      "A reply packet is made only for the system whose packet is read, and " +
                      (now.empty() ? std::string("no packet is read now.")
                                   : "the packet read now is from " + now + ".") +
                      "\r\nThey are packed at the exit after a packet from their system is read.",
                  kCaption, kBoxInformation);
}

// The outbox's replies to a packet of another format as its host takes them:
// REP/reply.zip for SOUP (the name SOUP hosts look for), REP/BBSID.NEW for
// Blue Wave.
void PackRepliesOfFormat(const AppState& state, const RepliesMarker& marker, Ui& ui) {
    const PacketInfo& info = state.packetInfo();
    const std::string outbox = JoinPath(OutboxDirectory(state.programDirectory), info.msgFileName);
    const std::optional<std::string> bytes = ReadWholeFile(outbox);
    if (!bytes) {
        ui.MessageBox("\r\nThe OUTBOX file " + outbox + " cannot be read; the replies stay in it.", kCaption, kBoxStop);
        return;
    }
    const std::string rep = ResolvePath(state.programDirectory, state.paths().repDir);
    const std::string bbsId = info.msgFileName.substr(0, info.msgFileName.rfind('.'));
    const std::time_t clock = std::time(nullptr);
    std::string packet;
    std::vector<std::string> problems;
    bool any = false;
    Result written = Result::Success();
    if (marker.format == "SOUP") {
        std::tm now{};
        localtime_r(&clock, &now);
        const SoupReplies replies = SoupRepliesOf(*bytes, marker, now);
        packet = JoinPath(rep, "reply.zip");
        problems = replies.problems;
        any = !replies.replies.empty();
        if (any) written = WriteSoupReplyPacket(replies, packet);
    } else {
        const BlueWaveReplies replies = BlueWaveRepliesOf(*bytes, marker, clock);
        packet = JoinPath(rep, bbsId + ".NEW");
        problems = replies.problems;
        any = !replies.texts.empty();
        if (any) written = WriteBlueWaveReplyPacket(replies, bbsId, packet);
    }
    if (!written.ok) {
        ui.MessageBox("\r\nThe " + marker.format + " reply packet is not made:\r\n" + written.error, kCaption,
                      kBoxStop);
        return;
    }
    std::string said;
    for (const std::string& line : problems) said += "\r\n" + line;
    if (!any && said.empty())
        ui.MessageBox("\r\nThe OUTBOX file " + outbox + " holds no reply to pack.", kCaption, kBoxExclamation);
    else if (!said.empty())
        ui.MessageBox("\r\nNot every reply went into " + packet + "; these stay in the OUTBOX:" + said, kCaption,
                      kBoxExclamation);
}

}  // namespace

std::vector<std::string> ReplyPacketPaths(const AppState& state) {
    const PacketInfo& info = state.packetInfo();
    return {JoinPath(ResolvePath(state.programDirectory, state.paths().repDir), info.repFileName),
            JoinPath(OutboxDirectory(state.programDirectory), info.msgFileName)};
}

void ExitSequence(AppState& state, ShellPorts& ports, const WindowGeometry& window) {
    Ui& ui = ports.ui;
    ports.view.ShowGoodbye();
    Settings& settings = state.settings;
    settings.windowX = static_cast<int16_t>(window.x);
    settings.windowY = static_cast<int16_t>(window.y);
    settings.windowWidth = static_cast<int16_t>(window.clientWidth + kFrameWidth);
    settings.windowHeight = static_cast<int16_t>(window.clientHeight + kFrameHeight);
    SaveSettingsAtExit(state.programDirectory, settings, ui);
    CheckPackets(state);

    // Without a packet ever read there is no name for the reply packet, and
    // no replies of its system.
    const bool repliesOfThisSystem =
        state.outboxHasMessages && !state.packetInfo().repFileName.empty() &&
        FindFileNoCase(OutboxDirectory(state.programDirectory), state.packetInfo().msgFileName).has_value();
    // Replies to a packet of another format are no QWK reply packet.
    const RepliesMarker marker = repliesOfThisSystem
                                     ? ReadRepliesMarker(state.programDirectory, state.packetInfo().msgFileName)
                                     : RepliesMarker{};
    const std::string& otherFormat = marker.format;
    const bool packed = otherFormat == "SOUP" || (otherFormat == "Blue Wave" && marker.version >= 3);
    if (packed) {
        if (ui.MessageBox("The OUTBOX contains messages.\r\n\r\nSave them to a reply packet?", kCaption,
                          kBoxYesNoExclamation) == kAnswerYes)
            PackRepliesOfFormat(state, marker, ui);
    } else if (!otherFormat.empty()) {
        ui.MessageBox("\r\nReplies for " + state.packetInfo().bbsName + " wait in the OUTBOX.\r\n\r\nThey answer a " +
                          otherFormat + " packet, and this version packs no " + otherFormat +
                          " reply packet yet: they stay in the OUTBOX until one does.",
                      kCaption, kBoxInformation);
    } else if (repliesOfThisSystem &&
               ui.MessageBox("The OUTBOX contains messages.\r\n\r\nSave them to a reply packet?", kCaption,
                             kBoxYesNoExclamation) == kAnswerYes) {
        ProcessResult result;
        // HEADERS.DAT (and a copy of the outbox file) for replies with long fields.
        ReplyPacketFiles files = PrepareReplyPacket(state, ReplyPacketPaths(state));
        if (files.error.empty()) {
            ui.SetBusy(true);
            result = RunArchiveCommand(state.paths().archiver, files.paths, ports.processes, state.programDirectory);
            ui.SetBusy(false);
        } else {
            result.output = files.error;
        }
        RemoveMadeFiles(files);
        if (!result.ok()) {
            std::string printed = result.output;
            while (!printed.empty() && (printed.back() == '\n' || printed.back() == '\r')) printed.pop_back();
            ui.MessageBox("\r\nPKZip failed!" + (printed.empty() ? "" : "\r\n\r\n" + printed), kCaption, kBoxStop);
        }
    }
    if (state.outboxHasMessages) {
        const std::vector<std::string> others = OtherSystemsWithReplies(state);
        if (!others.empty()) SayWhyRepliesWait(state, others, ui);
    }
    if (state.workHasControl) {
        bool erase = !settings.askEraseWorkAtExit ||
                     ui.MessageBox("\r\n\r\nErase work directory?", kCaption, kBoxYesNoQuestion) == kAnswerYes;
        if (erase) EraseWork(state, ui);
    }
}

bool LeaveProgram(Ui& ui, Sound& sound) {
    sound.Play(sound::kExitButton);
    return ui.MessageBox("\r\n\r\nSend the Larkpost on his way?", kCaption, kBoxYesNoExclamation) == kAnswerYes;
}

}  // namespace lp
