#include "intake/loader.h"

#include <algorithm>

#include "formats/block_file.h"
#include "formats/cp437.h"
#include "formats/headers_dat.h"
#include "formats/headers_dat_reading.h"
#include "formats/long_fields.h"
#include "formats/packet_abilities.h"
#include "formats/packet_info.h"
#include "formats/qwk_header.h"
#include "formats/top_lines.h"
#include "formats/text.h"
#include "intake/scan_while_unpacking.h"
#include "intake/twit_filter.h"
#include "intake/unique_names.h"
#include "platform/dos_pattern.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "tables/sound_events.h"
#include "state/app_state.h"

namespace lp {

namespace {


int32_t CountOf(const AppState& state, ViewMode viewMode) {
    switch (viewMode) {
        case ViewMode::kPersonal: return state.personalCount;
        case ViewMode::kAll: return state.allCount;
        default: return state.totalCount;
    }
}

// One set of boxes for a stretch of implausible headers. The scan goes on
// with the next block: a block count that is too large or runs past the end
// is damage like any other, and jumping by it would lose every message
// behind the damaged header.
void ReportSizeError(Ui& ui, Sound& sound, int64_t size, int32_t numBlocks, int64_t position) {
    sound.Play(sound::kAppError);
    ui.MessageBox("Message size error in header.\r\nSkipping this errant message!", kCaption, kBoxStop);
    if (numBlocks == 0) ui.MessageBox("NumBlocks was 0", "", kBoxOk);
    if (numBlocks > kMaxBlocks)
        ui.MessageBox("NumBlocks was > " + DecimalText(kMaxBlocks) + ".\r\nNumBlocks was " +
                          DecimalText(numBlocks),
                      "", kBoxOk);
    if (size - position < BodyBytes(numBlocks)) ui.MessageBox("Seek past EOF", "", kBoxOk);
}

// Enough of a body's start to tell whether it opens with a top line.
constexpr int64_t kTopLineTest = 8;

// Moves the file past a body of bodyBytes. Only a body whose first bytes
// could open a top line, or any body when whole is set, is read, whole, into
// body (its buffer reused from message to message); any other leaves body
// empty, so a packet without top lines costs a read of a few bytes a message
// and no allocation.
bool PassBody(BlockFile& file, int64_t bodyBytes, std::string& body, bool whole) {
    body.clear();
    char head[kTopLineTest];
    if (bodyBytes <= 0) return file.Skip(bodyBytes);
    if (!whole) {
        // One byte tells most bodies apart; only a body that starts with the
        // letter of a keyword or an "@" is looked at further.
        if (!file.Read(head, 1)) return false;
        const char first = static_cast<char>(head[0] | 0x20);
        if (first != 't' && first != 'f' && first != 's' && head[0] != '@') return file.Skip(bodyBytes - 1);
        const int64_t n = std::min(bodyBytes, kTopLineTest);
        if (!file.Read(head + 1, n - 1)) return false;
        if (!CouldOpenTopLines(std::string_view(head, static_cast<size_t>(n)))) return file.Skip(bodyBytes - n);
        body.assign(head, static_cast<size_t>(n));
        body.resize(static_cast<size_t>(bodyBytes));
        return file.Read(body.data() + n, bodyBytes - n);
    }
    body.resize(static_cast<size_t>(bodyBytes));
    return file.Read(body.data(), bodyBytes);
}


// A field of the selector line: the long text as CP437, cut or padded to
// the line's 25 characters; the header's own copy when the text shown is
// that copy (ASCII reads alike in both charsets), so a message without long
// fields gets exactly its old line. Of a UTF-8 text only the characters the
// line shows are converted.
std::string LineField(const ShownField& shown, const std::string& copy) {
    const std::string_view text = shown.text;
    if ((!shown.utf8 || IsPlainAscii(text)) && text == TrailingBlanksTrimmed(copy)) return copy;
    std::string field;
    if (shown.utf8 && IsValidUtf8(text))
        field = Utf8ToCp437(text.substr(0, Utf8PrefixBytes(text, kLineFieldWidth)));
    else
        field = text.substr(0, kLineFieldWidth);
    field.resize(kLineFieldWidth, ' ');
    return field;
}

}  // namespace

std::string_view SenderOfLine(std::string_view from) {
    size_t first = from.find(' ');
    size_t second = first == std::string_view::npos ? first : from.find(' ', first + 1);
    return from.substr(0, second);
}

std::string MessageLine(const HeaderFields& header) {
    std::string line(SenderOfLine(header.from));
    line.reserve(line.size() + kLineTail);
    line += " > ";
    line += header.to;
    line += " : ";
    line += header.subj;
    return line;
}

std::string_view ToFieldOfLine(std::string_view line) {
    if (line.size() < kLineTail) return {};
    return line.substr(line.size() - kLineTail + 3, kLineFieldWidth);
}

std::string_view SubjectFieldOfLine(std::string_view line) {
    if (line.size() < kLineTail) return {};
    return line.substr(line.size() - kLineFieldWidth);
}


void ResetIndexes(AppState& state) {
    state.ConferenceSelector.Clear();
    state.MessageSelector.Clear();
    state.ConferenceStarts.Clear();
    state.MessageOffsets.Clear();
    state.PersonalOffsets.Clear();
    state.scanned = {};
    state.hiddenCount = 0;
    state.abilities = {};
    state.headersDat = {};
    state.kludgeFields.clear();
    state.kludgeFields.shrink_to_fit();
    state.lineToCopies.clear();
    state.lineToCopies.shrink_to_fit();
    state.unfitSections.clear();
    state.unfitSections.shrink_to_fit();
    state.threads.Clear();
    state.ownReplies = false;
    state.threadAnchor = state.threadLast = -1;
    state.settings.currentPosition = 1;
    state.totalCount = state.personalCount = state.allCount = 0;
    state.viewMode = ViewMode::kOther;
    state.messageOnShow = false;
}

void CloseConferenceRun(ConferenceRun& run, int64_t position) {
    // A conference seen in several runs is listed once, located by its
    // first run and counted over all of them.
    const auto conference = static_cast<uint16_t>(run.conference);
    if (conference >= run.places.size()) run.places.resize(size_t{conference} + 1, -1);
    int32_t& place = run.places[conference];
    if (place < 0) {
        place = static_cast<int32_t>(run.listed.size());
        run.listed.push_back({run.conference, run.start, run.count});
    } else {
        run.listed[static_cast<size_t>(place)].count += run.count;
    }
    run.count = 1;
    run.start = position;
}

void EndConferenceRuns(AppState& state, ConferenceRun& run, int64_t position) {
    if (run.conference != -1) CloseConferenceRun(run, position);
    // Added in the order the first runs closed, as each was listed then.
    for (const ConferenceRun::Listed& conference : run.listed) {
        std::string text = ConferenceEntryOf(conference.conference, state.ConferenceNumbers, state.ConferenceNames) +
                           " : " + DecimalText(conference.count);
        int at = state.ConferenceSelector.Add(text);
        state.ConferenceStarts.Insert(DecimalText(conference.start - kBlockSize), at);
    }
}

namespace {

// The message's place in the run of its conference and in MessageOffsets.
void IndexPlace(AppState& state, ConferenceRun& run, int conference, int64_t position) {
    // The first run starts at its first message, which damaged blocks
    // before it may have pushed past the first header place.
    if (run.conference == -1) run.start = position;
    if (conference == run.conference || run.conference == -1)
        ++run.count;
    else
        CloseConferenceRun(run, position);
    run.conference = conference;
    state.MessageOffsets.InsertOffset(position - kBlockSize);
}

}  // namespace

void IndexLine(AppState& state, ConferenceRun& run, int conference, std::string_view line, int64_t position) {
    IndexPlace(state, run, conference, position);
    state.MessageSelector.Insert(line, -1);
}

void IndexMessage(AppState& state, ConferenceRun& run, const HeaderFields& header, int64_t position,
                  const ShownHeader* shown) {
    IndexPlace(state, run, state.currentConference, position);
    // The lists the send and search dialogs offer keep the header's copies:
    // a line of those copies whose to field or subject a line before had
    // brings no new text to them.
    MessageLines::Fresh fresh;
    if (!shown) {
        fresh = state.MessageSelector.Append(SenderOfLine(header.from), header.to, header.subj);
    } else {
        const std::string from = LineField(shown->from, header.from), to = LineField(shown->to, header.to);
        state.MessageSelector.Append(SenderOfLine(from), to, LineField(shown->subject, header.subj));
        if (to != header.to) state.lineToCopies.emplace_back(position - kBlockSize, header.to);
    }
    if (!run.names || !run.subjects) return;
    if (fresh.to) run.names->Add(TrailingBlanksTrimmed(header.to));
    run.names->Add(TrailingBlanksTrimmed(header.from));
    if (fresh.subject) run.subjects->Add(TrailingBlanksTrimmed(header.subj));
}

namespace {

bool HeaderHasHighByte(const QwkHeader& raw) {
    return !IsPlainAscii(std::string_view(raw.to, sizeof raw.to + sizeof raw.from + sizeof raw.subj));
}

uint32_t NumberOf(const char* field, size_t width) {
    ParsedInt number = ParseInt(BlanksTrimmed(std::string_view(field, width)));
    return number.ok() && number.value > 0 ? static_cast<uint32_t>(number.value) : 0;
}

// The message's HEADERS.DAT section, when it fits its header; its fields
// are views into the index.
struct SectionOfMessage {
    HeadersDat::SectionInfo info;
    bool found = false;
    const HeadersDat::Extras* extras() const { return found ? &info.extras : nullptr; }
    // Nothing when the section adds no field.
    const LongFieldsView* fields() const { return found && info.extras.addsFields ? &info.fields : nullptr; }
};

// What the scan reads HEADERS.DAT with, as it is being read: the look-ups
// go in offset order, and whether the system writes UTF-8 is asked (and
// waited for) only for a message no section speaks for.
struct Sections {
    HeadersDatReading& reading;
    HeadersDatReading::Cursor cursor;
    const AppState& state;
    std::optional<bool> utf8;
    bool AnnounceUtf8() {
        if (!utf8) utf8 = state.abilities.utf8 || state.ownReplies || reading.AnyUtf8();
        return *utf8;
    }
};

void LookUpSection(AppState& state, Sections& sections, const HeaderFields& copies, int64_t headerOffset,
                   SectionOfMessage& section) {
    section.found = sections.reading.InfoAt(headerOffset, sections.cursor, section.info);
    // A section that does not fit is another message's (a shifted offset):
    // noted, so the search leaves it out too, and its ids go with it.
    if (section.fields() && !FitsHeader(*section.fields(), copies)) {
        state.unfitSections.push_back(headerOffset);
        section.found = false;
    }
}

// What the message's HEADERS.DAT section and top lines say beyond its
// header, as the selector line shows it; nothing when they say nothing. The
// long QWKE fields are kept for the view, the search and the reply, with the
// message's charset in their utf8 flag; its ids and numbers go to the
// threads.
std::optional<ShownHeader> ExtrasOfMessage(AppState& state, Sections& sections, const QwkHeader& raw,
                                           const HeaderFields& copies, int64_t headerOffset, std::string_view body,
                                           const SectionOfMessage& found) {
    ThreadKeys keys;
    // An outbox file's number fields hold conferences, not message numbers.
    if (state.settings.messageSource != MessageSource::kOutbox) {
        keys.number = NumberOf(raw.num, sizeof raw.num);
        keys.reference = NumberOf(raw.ref, sizeof raw.ref);
    }
    keys.conference = ConferenceOf(raw);
    struct AddKeys {
        Threads& threads;
        ThreadKeys& keys;
        ~AddKeys() { threads.Add(keys); }
    } add{state.threads, keys};

    if (body.empty() && !sections.reading.present()) return std::nullopt;  // the 1990 layout
    const LongFieldsView* section = found.fields();
    const HeadersDat::Extras* extras = found.extras();
    if (extras) {
        keys.id = extras->id;
        keys.replyId = extras->replyId;
    }
    // A section says the charset; without one the body decides, only for a
    // system that writes UTF-8, and then only matters for texts that are
    // not ASCII.
    Charset charset = extras && extras->utf8 ? Charset::kUtf8 : Charset::kCp437;
    TopLines top;
    if (!body.empty()) top = ReadTopLines(body, raw, charset, false);
    // Only texts beyond ASCII tell the charsets apart: the header's, or the
    // top lines' (a UTF-8 value read as CP437 stops at its first 0xE3, and
    // what follows begins with continuation bytes).
    if (!extras && !body.empty() &&
        (HeaderHasHighByte(raw) || !IsPlainAscii(body.substr(0, std::min(body.size(), top.bodyBytes + 3)))) &&
        sections.AnnounceUtf8()) {
        charset = MessageCharset(nullptr, body, true);
        if (charset == Charset::kUtf8) top = ReadTopLines(body, raw, charset, false);
    }
    if (keys.id == 0) keys.id = IdHash(IdOf(top.msgId));
    if (keys.replyId == 0) keys.replyId = IdHash(IdOf(top.replyId));
    const LongFields& k = top.fields;
    const bool qwke = !k.to.empty() || !k.from.empty() || !k.subject.empty();
    if (!section && !qwke && charset == Charset::kCp437) return std::nullopt;
    if (qwke) {
        top.fields.utf8 = charset == Charset::kUtf8;
        state.kludgeFields.emplace_back(headerOffset, std::move(top.fields));
    }
    const LongFieldsView kludges = qwke ? ViewOf(state.kludgeFields.back().second) : LongFieldsView{};
    return ResolveHeader(copies, section, qwke ? &kludges : nullptr, charset);
}

}  // namespace

ScannedFile ScanFileBody(AppState& state, Ui& ui, Sound& sound, LoadProgress& progress, FileGrowth* growth) {
    ScannedFile scanned;
    std::string directory = SourceDirectory(state);
    // A packet, and the outbox (whose replies may carry long fields as the
    // packet's system reads them), may come with HEADERS.DAT; the announcing
    // files belong to the packet only.
    const MessageSource source = state.settings.messageSource;
    if (source == MessageSource::kInbox) state.abilities = ReadPacketAbilities(directory);
    // HEADERS.DAT is read beside the scan, which waits only for the sections it asks for.
    scanned.reading =
        source != MessageSource::kDatabase ? HeadersDatReading::Start(directory) : HeadersDatReading::Over({});
    state.ownReplies = source == MessageSource::kOutbox;
    Sections sections{*scanned.reading, {}, state, std::nullopt};
    auto name = FindFileNoCase(directory, state.settings.sourceFileName);
    BlockFile file;
    const bool open = name && (growth ? file.Open(JoinPath(directory, *name), *growth)
                                      : file.Open(JoinPath(directory, *name)));
    if (open && file.size() > kBlockSize) {
        scanned.read = true;
        const int64_t size = file.size();
        state.totalCount = 0;
        ConferenceRun& run = scanned.run;
        std::optional<UniqueNames> names, subjects;
        if (state.buildNameLists) {
            run.names = &names.emplace(state.NameList);
            run.subjects = &subjects.emplace(state.SubjectList);
        }
        bool errorShown = false;
        int64_t dataAt = 0;  // no byte before this is known to be trailing padding
        QwkHeader raw;
        std::string body;
        SectionOfMessage section;
        HeaderFields& header = state.header();
        file.Skip(kBlockSize);  // the banner block
        // A short last message still counts: the scan goes on while a whole
        // header block remains.
        while (size - file.position() >= kBlockSize) {
            if (!ReadHeader(file, raw)) break;
            int64_t position = file.position();
            QuickCopy(raw, header);
            int32_t numBlocks = ParseNumBlocks(raw);
            if (IsPlausible(numBlocks, size - position)) {
                // A system that writes UTF-8 leaves the charset of texts that
                // are not ASCII to the body where no section tells it.
                LookUpSection(state, sections, header, position - kBlockSize, section);
                const bool whole = !section.found && HeaderHasHighByte(raw) && sections.AnnounceUtf8();
                if (!PassBody(file, BodyBytes(numBlocks), body, whole)) break;  // the file shrank under us
                errorShown = false;
                state.currentConference = ConferenceOf(raw);
                std::optional<ShownHeader> shown =
                    ExtrasOfMessage(state, sections, raw, header, position - kBlockSize, body, section);
                IndexMessage(state, run, header, position, shown ? &*shown : nullptr);
                ++state.totalCount;
            } else if (IsPadding(std::string_view(reinterpret_cast<const char*>(&raw), kBlockSize)) &&
                       position >= dataAt && (dataAt = FirstDataAt(file, position)) >= size) {
                break;
            } else if (!errorShown) {
                errorShown = true;
                ReportSizeError(ui, sound, size, numBlocks, position);
            }
            if (state.totalCount % 10 == 0) progress.Show(state.totalCount, std::min(file.position(), size), size);
        }
        scanned.end = file.position();
        file.Close();  // what a file still being written holds for the scan can go
        state.threads.Build();
        if (names) names->Flush();
        if (subjects) subjects->Flush();
        progress.Show(state.totalCount, std::min(file.position(), size), size);
    }
    scanned.size = file.size();
    return scanned;
}

void FinishScan(AppState& state, ScannedFile& scanned, LoadProgress& progress) {
    // The conferences' names come from control.dat, which the scan needs
    // for nothing else.
    if (scanned.read) EndConferenceRuns(state, scanned.run, scanned.end);
    state.headersDat = scanned.reading ? scanned.reading->Finish() : HeadersDat{};
    scanned.reading.reset();
    state.packetInfo().messages = DecimalText(state.totalCount);
    // A load of nothing (an empty WORK, a database not made yet) leaves the
    // lists to the first load that finds mail.
    if (state.totalCount > 0) state.buildNameLists = false;
    progress.Show(state.totalCount, scanned.size, scanned.size);
    ApplyTwitFilter(state);
}

void ScanMessageFile(AppState& state, Ui& ui, Sound& sound, LoadProgress& progress) {
    ScannedFile scanned = ScanFileBody(state, ui, sound, progress);
    FinishScan(state, scanned, progress);
}

void BuildPersonalLists(AppState& state) {
    std::string_view userName = state.packetInfo().userName;
    std::string_view alias = state.abilities.alias;
    state.PersonalOffsets.Clear();
    state.AllOffsets.Clear();
    state.personalCount = state.allCount = 0;
    // Where a line shows a long to, the lists go by the header's copy, as
    // for every other message. Both lists go in file order, so the copy of
    // a line is at the place the last one was found or behind it.
    const auto& copies = state.lineToCopies;
    auto next = copies.begin();
    int64_t last = -1;
    auto copyAt = [&](int i) -> const std::string* {
        if (copies.empty()) return nullptr;
        const std::optional<int64_t> number = state.MessageOffsets.OffsetAt(i);
        const int64_t offset = number ? *number : ParseInt(state.MessageOffsets.At(i)).value;
        if (offset < last)
            next = std::lower_bound(copies.begin(), copies.end(), offset,
                                    [](const auto& entry, int64_t value) { return entry.first < value; });
        last = offset;
        while (next != copies.end() && next->first < offset) ++next;
        if (next == copies.end() || next->first != offset) return nullptr;
        return &(next++)->second;
    };
    for (int i = 0; i < state.MessageSelector.Count(); ++i) {
        const std::string* copy = copyAt(i);
        std::string_view to = copy ? std::string_view(*copy) : state.MessageSelector.ToField(i);
        if (IsPersonal(to, userName) || IsPersonal(to, alias)) {
            state.PersonalOffsets.AppendEntry(state.MessageOffsets, i);
            ++state.personalCount;
        }
        if (IsToAll(to)) {
            state.AllOffsets.AppendEntry(state.MessageOffsets, i);
            ++state.allCount;
        }
    }
}

void LoadMessages(AppState& state, Ui& ui, Sound& sound, LoadProgress& progress, ScanWhileUnpacking* scanning) {
    progress.Open();
    ResetIndexes(state);
    ScannedFile scanned;
    if (scanning && scanning->TakeInto(state, scanned))
        progress.Show(state.totalCount, scanned.end, scanned.size);
    else
        scanned = ScanFileBody(state, ui, sound, progress);
    FinishScan(state, scanned, progress);
    progress.Close();
    BuildPersonalLists(state);
    ViewMode mode = state.personalCount > 0 ? ViewMode::kPersonal
                    : state.allCount > 0    ? ViewMode::kAll
                                            : ViewMode::kOther;
    if (state.settings.messageSource == MessageSource::kDatabase) mode = ViewMode::kOther;
    state.viewMode = mode;
    if (state.settings.currentPosition > CountOf(state, mode)) state.settings.currentPosition = 1;
}

}  // namespace lp
