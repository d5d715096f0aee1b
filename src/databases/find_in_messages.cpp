#include "databases/find_in_messages.h"

#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "formats/block_file.h"
#include "formats/database_names.h"
#include "formats/headers_dat.h"
#include "formats/qwk_header.h"
#include "formats/text.h"
#include "platform/dos_pattern.h"
#include "platform/files.h"
#include "state/app_state.h"

namespace lp {

namespace {

struct FileToSearch {
    std::string name;  // the database's; empty for the source loaded now
    std::string path;
};

// The messages of a database, behind its name block, as far as its headers
// hold; damagedAt: where one does not (not padding) stopped the walk.
std::optional<std::vector<int64_t>> DatabaseOffsets(const std::string& path, std::optional<int64_t>& damagedAt) {
    BlockFile file;
    if (!file.Open(path)) return std::nullopt;
    std::vector<int64_t> offsets;
    std::string bytes;
    for (int64_t at = kBlockSize; at + kBlockSize <= file.size();) {
        if (!file.Seek(at) || !file.ReadText(bytes, kBlockSize)) break;
        const int32_t blocks = ParseNumBlocks(HeaderFromBytes(bytes));
        if (!IsPlausible(blocks, file.size() - at - kBlockSize)) {
            if (!IsPadding(bytes)) damagedAt = at;
            break;
        }
        offsets.push_back(at);
        at += kBlockSize + BodyBytes(blocks);
    }
    return offsets;
}

}  // namespace

FindOutcome FindInMessages(const AppState& state, const FindQuery& query, FindProgress* progress) {
    FindOutcome outcome;
    const TextSearch search(query.text, query.matchCase, query.wholeWords);
    if (search.empty()) return outcome;

    // What is read: the source loaded now, then each database but that one.
    std::vector<FileToSearch> files;
    const std::string directory = SourceDirectory(state);
    if (state.MessageOffsets.Count() > 0)
        if (std::optional<std::string> name = FindFileNoCase(directory, state.settings.sourceFileName))
            files.push_back({"", JoinPath(directory, *name)});
    if (query.everyDatabase) {
        for (int i = 0; i < state.DatabaseSelector.Count(); ++i) {
            const std::string name(state.DatabaseSelector.At(i));
            // The selector's two entries that are no database.
            if (name == "INBOX" || name == "OUTBOX") continue;
            const std::string fileName = DatabaseFileName(name);
            if (state.settings.messageSource == MessageSource::kDatabase &&
                EqualsNoCase(fileName, state.settings.sourceFileName))
                continue;
            std::optional<std::string> onDisk = FindFileNoCase(state.programDirectory, fileName);
            files.push_back({name, JoinPath(state.programDirectory, onDisk.value_or(fileName))});
        }
    }
    int64_t total = 0;
    for (const FileToSearch& file : files) total += FileSize(file.path).value_or(0);

    static const HeadersDat kNoHeaders;
    FindTally tally;
    for (const FileToSearch& file : files) {
        const bool isSource = file.name.empty();
        std::optional<int64_t> damagedAt;
        std::optional<std::vector<int64_t>> offsets;
        if (isSource) {
            offsets = state.MessageOffsets.Offsets();
        } else {
            offsets = DatabaseOffsets(file.path, damagedAt);
        }
        std::optional<std::vector<FoundMessage>> found;
        if (progress && !progress->Go(tally.bytes.load(), total)) tally.stop = true;
        if (offsets && !tally.stop) {
            const SearchedFile searched{file.path, file.name, isSource ? state.headersDat : kNoHeaders,
                                        isSource && state.AnnouncesUtf8()};
            // The search runs beside; this thread tells the progress, which
            // may stop it, and keeps the window drawn.
            bool over = false;
            std::mutex mutex;
            std::condition_variable changed;
            std::thread searching([&] {
                auto result = SearchMessageFile(searched, *offsets, search, tally);
                std::lock_guard lock(mutex);
                found = std::move(result);
                over = true;
                changed.notify_all();
            });
            {
                std::unique_lock lock(mutex);
                while (!changed.wait_for(lock, std::chrono::milliseconds(40), [&] { return over; })) {
                    lock.unlock();
                    if (progress && !progress->Go(tally.bytes.load(), total)) tally.stop = true;
                    lock.lock();
                }
            }
            searching.join();
        }
        if (tally.stop) {
            outcome.found.clear();
            outcome.cancelled = true;
            return outcome;
        }
        if (!found) {
            outcome.unreadable.push_back((isSource ? std::string("Cannot read ") : "Database " + file.name + ": cannot read ") +
                                         file.path);
            continue;
        }
        outcome.found.insert(outcome.found.end(), std::make_move_iterator(found->begin()),
                             std::make_move_iterator(found->end()));
        if (damagedAt)
            outcome.unreadable.push_back("Database " + file.name + ": no message can be read from offset " +
                                         std::to_string(*damagedAt) + " on");
    }
    if (progress) progress->Go(total, total);
    return outcome;
}

}  // namespace lp
