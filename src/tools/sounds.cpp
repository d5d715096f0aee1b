#include "tools/sounds.h"

#include "formats/text.h"
#include "formats/text_lines.h"
#include "platform/dos_pattern.h"
#include "platform/files.h"
#include "platform/wave_file.h"
#include "platform/wave_player.h"
#include "tables/sound_events.h"
#include "tools/default_waves.h"

namespace lp {

namespace {

// A default path that would not fit a line of lp.snd is stored as the bare
// name, which plays from the program directory all the same.
constexpr size_t kMaxLine = 255;

bool IsDosPath(std::string_view path) {
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return drive || path.find('\\') != std::string_view::npos;
}

}  // namespace

std::optional<std::string> WaveFileOf(std::string_view stored, const std::string& programDirectory) {
    std::string_view name = stored;
    if (IsDosPath(stored)) {
        const size_t cut = stored.find_last_of("\\:");
        name = stored.substr(cut + 1);
    } else if (stored.find('/') != std::string_view::npos) {
        return JoinPath(programDirectory, stored);
    }
    if (name.empty()) return std::nullopt;
    std::optional<std::string> found = FindFileNoCase(programDirectory, name);
    if (!found) return std::nullopt;
    return JoinPath(programDirectory, *found);
}

void Sounds::LoadSounds(const std::string& programDirectory) {
    programDirectory_ = programDirectory;
    unread_ = false;
    const std::string path = FilePath();
    if (!FileExists(path) && !DirectoryExists(path)) return DefaultSounds();
    std::optional<std::vector<std::string>> lines = ReadTextFile(path, {.maxLine = kMaxLine});
    table_.assign(kSoundEntries, "");
    if (!lines) {
        unread_ = true;
        return;
    }
    for (size_t i = 0; i < lines->size(); ++i) {
        if (i < table_.size())
            table_[i] = std::move((*lines)[i]);
        else
            table_.push_back(std::move((*lines)[i]));
    }
}

void Sounds::DefaultSounds() {
    // Lines after the events' own belong to no event; they stay as they are.
    table_.resize(std::max<size_t>(table_.size(), kSoundEntries));
    for (int n = 0; n < sound::kEventCount; ++n) {
        std::string path = JoinPath(programDirectory_, sound::kEvents[n].defaultFile);
        if (path.size() > kMaxLine) path = sound::kEvents[n].defaultFile;
        table_[2 * static_cast<size_t>(n)] = path;
        table_[2 * n + 1] = "Y";
    }
    SaveSounds();
    WriteMissingDefaultWaves(programDirectory_);
}

bool Sounds::SaveSounds() {
    if (unread_) return false;
    std::string bytes;
    // A line break inside an entry would shift every entry after it when
    // the file is read back.
    for (const std::string& entry : table_) bytes += BreaksToBlanks(entry) + "\r\n";
    return ReplaceFileAtomically(FilePath(), bytes).ok;
}

void Sounds::Play(int event) {
    StopSound();
    if (event < 0 || event >= sound::kEventCount || !Enabled(event)) return;
    std::optional<std::string> file = WaveFileOf(Path(event), programDirectory_);
    if (!file || !IsPlayableWaveFile(*file)) return;
    player_.Start(*file);
}

void Sounds::StopSound() { player_.Stop(); }

std::string Sounds::Path(int event) const { return Entry(2 * event); }

bool Sounds::Enabled(int event) const { return Entry(2 * event + 1).starts_with('Y'); }

void Sounds::StoreEvent(int event, std::string_view path, bool enabled) {
    if (event < 0 || event >= sound::kEventCount) return;
    // A path cut at a byte limit keeps whole UTF-8 characters.
    table_[2 * static_cast<size_t>(event)] = std::string(CutAtCharacter(path, kMaxSoundPath));
    table_[2 * event + 1] = enabled ? "Y" : "N";
}

std::string Sounds::FilePath() const {
    // A table carried over from DOS may be called LP.SND; it is the same file.
    return JoinPath(programDirectory_, FindFileNoCase(programDirectory_, kSoundFileName).value_or(kSoundFileName));
}

std::string Sounds::Entry(int index) const {
    if (index < 0 || index >= static_cast<int>(table_.size())) return {};
    return table_[index];
}

}  // namespace lp
