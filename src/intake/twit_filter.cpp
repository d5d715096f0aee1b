#include "intake/twit_filter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "formats/qwk_header.h"
#include "formats/text.h"
#include "formats/text_lines.h"
#include "intake/loader.h"
#include "platform/dos_pattern.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "state/app_state.h"

namespace lp {

namespace {

constexpr std::string_view kOnLine = "FILTER ON", kOffLine = "FILTER OFF";
// Far beyond any twit list; a larger file is not read, so never rewritten in part.
constexpr int64_t kMaxTwitFile = int64_t{1024} * 1024;

bool ContainsNoCase(std::string_view text, std::string_view words) {
    if (words.empty()) return false;
    auto same = [](char a, char b) {
        return FoldCase(static_cast<unsigned char>(a)) == FoldCase(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), words.begin(), words.end(), same) != text.end();
}

std::optional<TwitField> FieldOfLetter(char letter) {
    switch (letter) {
        case 'F': return TwitField::kFrom;
        case 'T': return TwitField::kTo;
        case 'S': return TwitField::kSubject;
        default: return std::nullopt;
    }
}

std::optional<int64_t> OffsetOf(std::string_view text) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string TwitFilePath(const std::string& programDirectory) {
    return JoinPath(programDirectory, FindFileNoCase(programDirectory, kTwitFileName).value_or(kTwitFileName));
}

std::string TwitFileBytes(const TwitFilter& filter) {
    std::string bytes(filter.on ? kOnLine : kOffLine);
    bytes += "\r\n";
    for (const Twit& twit : filter.twits) {
        bytes += static_cast<char>(twit.field);
        bytes += ' ';
        bytes += twit.text;
        bytes += "\r\n";
    }
    return bytes;
}

void ReadTwitFile(const std::string& programDirectory, TwitFilter& filter, Ui& ui) {
    filter = {};
    if (!FindFileNoCase(programDirectory, kTwitFileName)) return;
    const std::string path = TwitFilePath(programDirectory);
    std::optional<int64_t> size = FileSize(path);
    std::optional<std::vector<std::string>> lines;
    std::string why = "not a plain file";
    if (size && *size > kMaxTwitFile) {
        why = "larger than 1 MB";
    } else if (size) {
        lines = ReadTextFile(path, {.maxLine = 255, .maxFile = kMaxTwitFile});
        if (!lines) why = std::strerror(errno);
    }
    if (!lines) {
        filter.fileUnread = true;
        ui.MessageBox("Cannot read " + path + ": " + why + "\r\nThe twit filter stays off and lp.twt as it is.",
                      kCaption, kBoxExclamation);
        return;
    }
    for (const std::string& line : *lines) {
        if (line == kOnLine) filter.on = true;
        if (line == kOffLine) filter.on = false;
        if (line.size() < 3 || line[1] != ' ') continue;
        std::optional<TwitField> field = FieldOfLetter(line[0]);
        if (!field) continue;
        Twit twit{*field, line.substr(2, kMaxTwitText)};
        if (std::find(filter.twits.begin(), filter.twits.end(), twit) == filter.twits.end())
            filter.twits.push_back(std::move(twit));
    }
}

Result WriteTwitFile(const std::string& programDirectory, const TwitFilter& filter) {
    if (filter.fileUnread) return Result::Failure("lp.twt could not be read, so it is not rewritten.");
    return ReplaceFileAtomically(TwitFilePath(programDirectory), TwitFileBytes(filter));
}

bool TwitMatches(const Twit& twit, std::string_view from, std::string_view to, std::string_view subject) {
    switch (twit.field) {
        case TwitField::kFrom: return EqualsNoCase(TrailingBlanksTrimmed(from), twit.text);
        case TwitField::kTo: return EqualsNoCase(TrailingBlanksTrimmed(to), twit.text);
        case TwitField::kSubject: return ContainsNoCase(subject, twit.text);
    }
    return false;
}

bool TwitHides(const TwitFilter& filter, std::string_view from, std::string_view to, std::string_view subject) {
    if (!filter.Hides()) return false;
    return std::any_of(filter.twits.begin(), filter.twits.end(),
                       [&](const Twit& twit) { return TwitMatches(twit, from, to, subject); });
}

namespace {

// The scan's own lists back in place of the filtered ones; nothing hidden.
void RestoreScannedLists(AppState& state) {
    PacketIndexes::Scanned& scanned = state.scanned;
    state.MessageSelector = std::move(scanned.lines);
    state.MessageOffsets = std::move(scanned.offsets);
    state.ConferenceSelector = std::move(scanned.conferenceSelector);
    state.ConferenceStarts = std::move(scanned.conferenceStarts);
    state.totalCount = state.MessageSelector.Count();
    state.hiddenCount = 0;
    scanned = {};
}

}  // namespace

void ApplyTwitFilter(AppState& state) {
    PacketIndexes::Scanned& scanned = state.scanned;
    const TwitFilter& filter = state.twitFilter;
    if (!filter.Hides() && !scanned.partial) return;
    if (!scanned.partial) {
        // The scan's lists go aside whole; the lists on show are built anew.
        scanned.lines = std::move(state.MessageSelector);
        scanned.offsets = std::move(state.MessageOffsets);
        scanned.conferenceSelector = std::move(state.ConferenceSelector);
        scanned.conferenceStarts = std::move(state.ConferenceStarts);
        scanned.partial = true;
    }
    // The whole sender and the conference are in the headers, which are
    // read again only while the filter hides something.
    const std::string directory = SourceDirectory(state);
    std::optional<std::string> name = FindFileNoCase(directory, state.settings.sourceFileName);
    const int fd = filter.Hides() && name ? ::open(JoinPath(directory, *name).c_str(), O_RDONLY | O_CLOEXEC) : -1;
    // Nothing hidden, or the file cannot be read: everything shows.
    if (fd < 0) return RestoreScannedLists(state);

    const MessageLines& lines = scanned.lines;
    const OffsetList& offsets = scanned.offsets;
    state.MessageSelector.Clear();
    state.MessageOffsets.Clear();
    state.ConferenceSelector.Clear();
    state.ConferenceStarts.Clear();
    state.totalCount = state.hiddenCount = 0;
    ConferenceRun run;
    QwkHeader header;
    for (int row = 0; row < std::min(lines.Count(), offsets.Count()); ++row) {
        std::string line = lines.Line(row);
        std::optional<int64_t> offset = OffsetOf(offsets.At(row));
        const bool read = offset && ::pread(fd, &header, kBlockSize, *offset) == kBlockSize;
        if (read && TwitHides(filter, std::string_view(header.from, sizeof header.from),
                              std::string_view(header.to, sizeof header.to),
                              std::string_view(header.subj, sizeof header.subj))) {
            ++state.hiddenCount;
            continue;
        }
        // An entry the file no longer backs stays in the lists as the scan left it.
        if (!read) {
            state.MessageSelector.Insert(line, -1);
            state.MessageOffsets.Insert(offsets.At(row), -1);
        } else {
            IndexLine(state, run, ConferenceOf(header), line, *offset + kBlockSize);
        }
        ++state.totalCount;
    }
    ::close(fd);
    EndConferenceRuns(state, run, 0);
    // The filter hides nothing here: the scan's own lists, exactly.
    if (state.hiddenCount == 0) RestoreScannedLists(state);
}

}  // namespace lp
