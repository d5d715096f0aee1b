#include "intake/scan_while_unpacking.h"

#include <filesystem>

#include "formats/text.h"
#include "platform/files.h"
#include "platform/load_progress.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "state/app_state.h"

namespace lp {

namespace {

constexpr const char* kMessageFile = "MESSAGES.DAT";
// Pieces of the message file kept for the scan: the one it reads and the
// one behind it, as the unpacker writes pieces no larger than its reads.
constexpr size_t kPiecesKept = 2;
// What the scan reads beside the message file, before its first message.
constexpr const char* kReadBeside[] = {"DOOR.ID", "TOREADER.EXT", "HEADERS.DAT"};

bool SameDirectory(const std::string& a, const std::string& b) {
    std::error_code ec;
    return a == b || std::filesystem::equivalent(a, b, ec);
}

// The scan runs where nobody can see it: anything it would tell the user
// only marks it as one the load must make again in the open.
class UnseenUi final : public Ui {
public:
    int MessageBox(const std::string&, const std::string&, int) override {
        spoke = true;
        return kAnswerOk;
    }
    bool spoke = false;
};

class UnheardSound final : public Sound {
public:
    void Play(int) override { played = true; }
    bool played = false;
};

class UnseenProgress final : public LoadProgress {
public:
    void Show(int32_t, int64_t, int64_t) override {}
};

}  // namespace

ScanWhileUnpacking::ScanWhileUnpacking(std::string directory, bool buildNameLists, const StringList& names,
                                       const StringList& subjects)
    : directory_(std::move(directory)),
      buildNameLists_(buildNameLists),
      names_(buildNameLists ? names : StringList()),
      subjects_(buildNameLists ? subjects : StringList()) {}

ScanWhileUnpacking::ScanWhileUnpacking(const AppState& state)
    : ScanWhileUnpacking(ResolvePath(state.programDirectory, state.paths().workDir), state.buildNameLists,
                         state.NameList, state.SubjectList) {}

ScanWhileUnpacking::~ScanWhileUnpacking() { Finished(false); }

void ScanWhileUnpacking::Listed(const std::vector<std::string>& baseNames) {
    int messageFiles = 0;
    for (const std::string& name : baseNames) {
        if (EqualsNoCase(name, kMessageFile)) ++messageFiles;
        for (const char* beside : kReadBeside)
            if (EqualsNoCase(name, beside)) ++besideLeft_[beside];
    }
    listedOnce_ = messageFiles == 1;
    for (const auto& [name, count] : besideLeft_) besideCount_ += count;
}

bool ScanWhileUnpacking::Began(const std::string& base, int64_t statedSize) {
    if (!listedOnce_ || following_ || statedSize < 0 || !EqualsNoCase(base, kMessageFile)) return false;
    following_ = true;
    statedSize_ = statedSize;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void ScanWhileUnpacking::Wrote(int64_t total, std::shared_ptr<const char> piece, size_t length) {
    {
        std::lock_guard lock(mutex_);
        written_ = total;
        if (piece && length > 0 && !scanOver_) {
            pieces_.push_back({total - static_cast<int64_t>(length), std::move(piece), length});
            // A scan that falls behind reads the file instead.
            if (pieces_.size() > kPiecesKept) pieces_.pop_front();
        }
    }
    changed_.notify_all();
}

void ScanWhileUnpacking::Ended(const std::string& base, bool whole) {
    {
        std::lock_guard lock(mutex_);
        if (following_ && EqualsNoCase(base, kMessageFile) && !memberEnded_) {
            memberEnded_ = true;
            memberWhole_ = whole;
            if (!whole) pieces_.clear();
        }
        for (auto& [name, left] : besideLeft_)
            if (EqualsNoCase(base, name) && left > 0) {
                --left;
                --besideCount_;
            }
    }
    changed_.notify_all();
}

void ScanWhileUnpacking::Finished(bool whole) {
    {
        std::lock_guard lock(mutex_);
        if (!finished_) unpackedWhole_ = whole;
        finished_ = true;
        if (!whole) pieces_.clear();
    }
    changed_.notify_all();
    if (!whole && thread_.joinable()) thread_.join();
}

int64_t ScanWhileUnpacking::FinalSize() const { return statedSize_; }

int64_t ScanWhileUnpacking::WaitFor(int64_t end) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return written_ >= end || memberEnded_ || finished_; });
    // A file the unpack gave up on is not read further: what the scan makes
    // of it is thrown away.
    if (finished_ && !unpackedWhole_) return 0;
    return written_;
}

HeldBytes ScanWhileUnpacking::Held(int64_t at) {
    std::lock_guard lock(mutex_);
    while (!pieces_.empty() && pieces_.front().at + static_cast<int64_t>(pieces_.front().length) <= at)
        pieces_.pop_front();
    if (pieces_.empty() || pieces_.front().at > at) return {};
    const Piece& piece = pieces_.front();
    const auto skip = static_cast<size_t>(at - piece.at);
    return {piece.bytes, piece.bytes.get() + skip, piece.length - skip};
}

void ScanWhileUnpacking::LetGo() {
    std::lock_guard lock(mutex_);
    scanOver_ = true;
    pieces_.clear();
}

void ScanWhileUnpacking::Run() {
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return besideCount_ == 0 || finished_; });
        if (finished_ && !unpackedWhole_) return;
    }
    auto state = std::make_unique<AppState>();
    state->programDirectory = directory_;
    state->paths().workDir = directory_;
    SelectSource(*state, MessageSource::kInbox, kMessageFile);
    state->buildNameLists = buildNameLists_;
    state->NameList = names_;
    state->SubjectList = subjects_;
    ResetIndexes(*state);
    UnseenUi ui;
    UnheardSound sound;
    UnseenProgress progress;
    scanned_ = ScanFileBody(*state, ui, sound, progress, this);
    LetGo();
    spoke_ = ui.spoke || sound.played;
    scanState_ = std::move(state);
}

bool ScanWhileUnpacking::TakeInto(AppState& state, ScannedFile& scanned) {
    if (!thread_.joinable()) return false;
    thread_.join();
    {
        std::lock_guard lock(mutex_);
        if (!finished_ || !unpackedWhole_ || !memberWhole_ || written_ != statedSize_) return false;
    }
    if (!scanState_ || spoke_ || !scanned_.read || scanned_.size != statedSize_) return false;
    if (state.settings.messageSource != MessageSource::kInbox ||
        !EqualsNoCase(state.settings.sourceFileName, kMessageFile) || !SameDirectory(SourceDirectory(state), directory_))
        return false;
    if (state.buildNameLists != buildNameLists_ ||
        (buildNameLists_ && (state.NameList.Count() != names_.Count() || state.SubjectList.Count() != subjects_.Count())))
        return false;

    AppState& from = *scanState_;
    state.abilities = from.abilities;
    state.ownReplies = from.ownReplies;
    state.totalCount = from.totalCount;
    state.header() = from.header();
    state.currentConference = from.currentConference;
    state.MessageSelector = std::move(from.MessageSelector);
    state.MessageOffsets = std::move(from.MessageOffsets);
    state.lineToCopies = std::move(from.lineToCopies);
    state.kludgeFields = std::move(from.kludgeFields);
    state.unfitSections = std::move(from.unfitSections);
    state.threads = std::move(from.threads);
    if (buildNameLists_) {
        state.NameList = std::move(from.NameList);
        state.SubjectList = std::move(from.SubjectList);
    }
    scanned = std::move(scanned_);
    scanState_.reset();
    taken_ = true;
    return true;
}

}  // namespace lp
