#pragma once
// Loading a message file (the packet's MESSAGES.DAT, a database or the
// outbox) into the indexes of AppState. Nothing of a message is kept but its
// strings; showing a message reads it again from its offset.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/block_file.h"
#include "formats/header_fields.h"
#include "formats/headers_dat_reading.h"
#include "formats/long_fields.h"
#include "platform/load_progress.h"

namespace lp {

struct AppState;
class Sound;
class Ui;
class ScanWhileUnpacking;
class UniqueNames;

// The conference run the scan is in: consecutive messages of one conference.
struct ConferenceRun {
    int conference = -1;  // -1 before the first message
    int32_t count = 0;
    int64_t start = 256;  // just behind the header of the run's first message
    // The conferences whose first run has closed, in that order: where the
    // first run starts and how many messages all their runs hold.
    struct Listed {
        int conference;
        int64_t start;
        int32_t count;
    };
    std::vector<Listed> listed;
    // Each conference's place in listed, -1 before its first run closes;
    // as long as the highest conference met needs.
    std::vector<int32_t> places;
    // NameList and SubjectList while the first load collects them, else null.
    UniqueNames* names = nullptr;
    UniqueNames* subjects = nullptr;
};

// Runs the whole load of state's MessageSource / sourceFileName inside the
// progress window, then the personal and to-ALL lists and the view mode.
// With scanning, the file's scan made while it was unpacked stands in for
// reading it again, when that scan is what this one would be.
void LoadMessages(AppState& state, Ui& ui, Sound& sound, LoadProgress& progress,
                  ScanWhileUnpacking* scanning = nullptr);

void ResetIndexes(AppState& state);
// The scan, in two steps: ScanFileBody reads the message file and what
// stands beside it (DOOR.ID, TOREADER.EXT, HEADERS.DAT) into the indexes of
// every message; FinishScan lists the conferences under their control.dat
// names, takes HEADERS.DAT's index and applies the twit filter.
struct ScannedFile {
    bool read = false;  // the file opened and held more than its banner
    int64_t end = 0;    // where the scan stopped
    int64_t size = 0;   // the file's size (0 when it did not open)
    ConferenceRun run;
    std::unique_ptr<HeadersDatReading> reading;
};
// growth: the file is still being written (the unpacker tells how far).
ScannedFile ScanFileBody(AppState& state, Ui& ui, Sound& sound, LoadProgress& progress,
                         FileGrowth* growth = nullptr);
void FinishScan(AppState& state, ScannedFile& scanned, LoadProgress& progress);
void ScanMessageFile(AppState& state, Ui& ui, Sound& sound, LoadProgress& progress);
// position is just behind the message's header. Adds to/from and the
// subject to NameList and SubjectList when the run collects them. With
// shown (the message's long fields), its selector line shows those texts
// cut to the line's 25 characters, in CP437.
void IndexMessage(AppState& state, ConferenceRun& run, const HeaderFields& header, int64_t position,
                  const ShownHeader* shown = nullptr);
// The part of IndexMessage the twit filter replays: the message's line in
// the run of its conference, MessageSelector and MessageOffsets.
void IndexLine(AppState& state, ConferenceRun& run, int conference, std::string_view line, int64_t position);
void CloseConferenceRun(ConferenceRun& run, int64_t position);
// Closes the last run (if any) and lists every conference in
// ConferenceSelector ("<conference> : <messages>") with the start of its first
// run in ConferenceStarts.
void EndConferenceRuns(AppState& state, ConferenceRun& run, int64_t position);
void BuildPersonalLists(AppState& state);

// The sender as a MessageSelector line shows it: up to its second blank.
std::string_view SenderOfLine(std::string_view from);
// The MessageSelector line: sender up to its second blank, " > ", the
// 25-character to field, " : ", the 25-character subject.
std::string MessageLine(const HeaderFields& header);
// The to field inside a MessageSelector line.
std::string_view ToFieldOfLine(std::string_view line);
// The subject field (25 characters) inside a MessageSelector line.
std::string_view SubjectFieldOfLine(std::string_view line);

}  // namespace lp
