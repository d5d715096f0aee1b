#include "compose/taglines.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

#include "formats/text.h"
#include "formats/text_lines.h"
#include "platform/dos_pattern.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "state/app_state.h"

namespace lp {

namespace {

// Far beyond any collection of taglines; a stray huge file is not read whole.
constexpr int64_t kMaxTaglineFile = int64_t{16} * 1024 * 1024;

constexpr const char* kDefaultTaglines[] = {
    "Larkpost: Bicycle not included.",
    "Larkpost: read offline, reply at leisure.",
    "Larkpost: the lark sings, the post arrives.",
    "Larkpost: mail that waits for you.",
    "Larkpost: no busy signal in here.",
    "Larkpost: packed, zipped and read by lamplight.",
    "Larkpost: the BBS comes home with me.",
    "Larkpost: one packet, many friends.",
    "Larkpost: taglines stolen fair and square.",
    "Larkpost: quoting responsibly since the first packet.",
    "Larkpost: 128 bytes at a time.",
    "Larkpost: my modem rests while I write.",
    "Larkpost: the early bird reads the mail.",
    "Larkpost: replies brewed offline, served at upload.",
    "Larkpost: the REP packet is in the mail.",
    "Larkpost: one conference at a time.",
    "Larkpost: less time online, more time to think.",
    "Larkpost: a reader for people who like to read.",
    "Larkpost: your sysop will thank you.",
};
static_assert(std::size(kDefaultTaglines) == 19);

// The generator outlives every copy of the function that draws from it.
struct SharedEngine {
    std::mt19937 engine;
};

}  // namespace

TaglineRandom ClockSeededRandom() {
    auto seed = static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count());
    auto shared = std::make_shared<SharedEngine>(SharedEngine{std::mt19937(seed)});
    return [shared](int count) {
        std::uniform_int_distribution<int> draw(1, std::max(count, 1));
        return draw(shared->engine);
    };
}

std::string DefaultTaglineFile() {
    std::string bytes;
    for (const char* line : kDefaultTaglines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

TextFileRules TaglineFileRules() { return {.maxLine = kMaxTaglineLength, .maxFile = kMaxTaglineFile}; }

std::vector<std::string> TaglineLines(std::string_view bytes) { return TextLines(bytes, TaglineFileRules()); }

std::optional<std::string> TaglineFileLocked(const std::string& path) {
    if (!IsReadOnlyFile(path)) return std::nullopt;
    return path + " is read-only.";
}

Result AppendToTaglineFile(const std::string& programDirectory, std::string_view tagline) {
    const std::string path = TaglineFilePath(programDirectory);
    if (std::optional<std::string> locked = TaglineFileLocked(path)) return Result::Failure(*locked);
    return AppendTextLine(path, BreaksToBlanks(tagline));
}

std::string TaglineFilePath(const std::string& programDirectory) {
    // A collection carried over from DOS may be called LP.TAG; it is the same file.
    return JoinPath(programDirectory, FindFileNoCase(programDirectory, kTaglineFileName).value_or(kTaglineFileName));
}

bool CheckTaglineFile(const std::string& programDirectory, Ui& ui) {
    if (FindFileNoCase(programDirectory, kTaglineFileName)) return true;
    ui.MessageBox("Tagline file 'lp.tag' not found.Creating default tagline file!", kCaption, kBoxStop);
    Result written = ReplaceFileAtomically(JoinPath(programDirectory, kTaglineFileName), DefaultTaglineFile());
    if (written.ok) return true;
    ui.MessageBox(written.error + "\r\nThe default taglines could not be saved.", kCaption, kBoxExclamation);
    return false;
}

void PickTagline(AppState& state, TaglineState& tags, Ui& ui) {
    const Settings& s = state.settings;
    const bool inSequence = s.tagPickSequence != 0;
    if (!inSequence && s.tagPickRandom == 0) return;

    if (!CheckTaglineFile(state.programDirectory, ui)) return;
    std::string path = TaglineFilePath(state.programDirectory);
    std::optional<std::vector<std::string>> read = ReadTextFile(path, TaglineFileRules());
    if (!read) {
        ui.MessageBox("Cannot read " + path + ".\r\nThe tagline stays as it was.", kCaption, kBoxExclamation);
        return;
    }
    const std::vector<std::string>& lines = *read;
    tags.tagCount = static_cast<int>(lines.size());
    if (inSequence) {
        tags.tagIndex = tags.tagIndex + 1;
        if (tags.tagIndex > tags.tagCount || tags.tagIndex < 1) tags.tagIndex = 1;
    } else {
        tags.tagIndex = std::clamp(tags.random(tags.tagCount), 1, tags.tagCount);
    }
    state.settings.currentTagline = lines[tags.tagIndex - 1];
}

}  // namespace lp
