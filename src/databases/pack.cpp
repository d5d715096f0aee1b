#include "databases/pack.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "databases/database_rewrite.h"
#include "formats/block_file.h"
#include "formats/qwk_header.h"
#include "formats/text.h"
#include "platform/files.h"
#include "platform/load_progress.h"

namespace lp {

namespace {

struct Message {
    int64_t offset;  // of its header
    int64_t length;  // header and body
    std::string key;
};

std::string Field(const char* field, size_t size) { return std::string(TrailingBlanksTrimmed({field, size})); }

// A two-digit year below 80 is of this century, as the packets' dates run.
std::string DateKey(const QwkHeader& h) {
    const std::string date(h.date, sizeof h.date);  // MM-DD-YY
    const std::string yy = date.substr(6, 2);
    const std::string century = yy < "80" ? "20" : "19";
    return century + yy + date.substr(0, 2) + date.substr(3, 2) + std::string(h.time, sizeof h.time);
}

std::string KeyOf(const QwkHeader& h, PackOrder order) {
    switch (order) {
        case PackOrder::kDate: return DateKey(h);
        case PackOrder::kFrom: return UpperAscii(Field(h.from, sizeof h.from));
        case PackOrder::kTo: return UpperAscii(Field(h.to, sizeof h.to));
        case PackOrder::kSubject: return UpperAscii(Field(h.subj, sizeof h.subj));
        case PackOrder::kNumber: {
            // Numbers compare as numbers: right-aligned in a fixed width.
            std::string n = std::string(BlanksTrimmed({h.num, sizeof h.num}));
            return std::string(n.size() < 7 ? 7 - n.size() : 0, '0') + n;
        }
        case PackOrder::kKeep: break;
    }
    return {};
}

PackOutcome Failed(std::string error) {
    PackOutcome outcome;
    outcome.error = std::move(error);
    return outcome;
}

std::string Reason(int error) { return std::strerror(error); }

// The progress window goes however the pack ends.
class ProgressShown {
public:
    explicit ProgressShown(LoadProgress& progress) : progress_(progress) { progress_.OpenPack(); }
    ~ProgressShown() { progress_.Close(); }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

private:
    LoadProgress& progress_;
};

}  // namespace

PackOrder PackOrderOf(std::string_view field) {
    if (field == "Date") return PackOrder::kDate;
    if (field == "From") return PackOrder::kFrom;
    if (field == "Number") return PackOrder::kNumber;
    if (field == "Subject") return PackOrder::kSubject;
    if (field == "To") return PackOrder::kTo;
    return PackOrder::kKeep;
}

PackOutcome PackDatabase(const std::string& directory, const std::string& fileOnDisk, PackOrder order,
                         LoadProgress& progress) {
    const std::string path = JoinPath(directory, fileOnDisk);
    BlockFile in;
    if (!in.Open(path)) return Failed("Cannot read " + path + ": " + Reason(errno));
    const int64_t size = in.size();
    if (size < kBlockSize) return Failed(path + " holds no name block.");

    // The walk of the loader: a plausible header starts a message, anything
    // else is one damaged block, and padding at the end is no message.
    PackOutcome outcome;
    std::vector<Message> messages;
    ProgressShown shown(progress);
    in.Skip(kBlockSize);
    int64_t dataAt = 0;
    QwkHeader raw;
    while (size - in.position() >= kBlockSize) {
        const int64_t offset = in.position();
        if (!ReadHeader(in, raw)) return Failed("Cannot read " + path + " to its end.");
        const int32_t numBlocks = ParseNumBlocks(raw);
        if (IsPlausible(numBlocks, size - in.position())) {
            if (!in.Skip(BodyBytes(numBlocks))) return Failed("Cannot read " + path + " to its end.");
            messages.push_back({offset, int64_t{numBlocks} * kBlockSize, KeyOf(raw, order)});
        } else if (IsPadding(std::string_view(reinterpret_cast<const char*>(&raw), kBlockSize)) &&
                   in.position() >= dataAt && (dataAt = FirstDataAt(in, in.position())) >= size) {
            outcome.padding += size - offset;
            in.Seek(size);
            break;
        } else {
            ++outcome.dropped;
        }
        if (messages.size() % 64 == 0) progress.Show(static_cast<int32_t>(messages.size()), in.position(), size);
    }
    outcome.padding += size - in.position();
    if (order != PackOrder::kKeep)
        std::stable_sort(messages.begin(), messages.end(),
                         [](const Message& a, const Message& b) { return a.key < b.key; });

    OutputFile out;
    std::string bytes;
    bool written =
        out.CreateBeside(path, ModeOf(path)) && in.Seek(0) && in.ReadText(bytes, kBlockSize) && out.Write(bytes);
    const std::string tempPath = out.path();
    for (size_t i = 0; written && i < messages.size(); ++i) {
        written = in.Seek(messages[i].offset) && in.ReadText(bytes, messages[i].length) && out.Write(bytes);
        if (i % 64 == 0)
            progress.Show(static_cast<int32_t>(i), static_cast<int64_t>(i), static_cast<int64_t>(messages.size()));
    }
    in.Close();
    if (!written || !out.Finish()) {
        const int error = out.error();
        if (!tempPath.empty()) RemoveFile(tempPath);
        const std::string what = tempPath.empty() ? "a new file beside " + path : tempPath;
        return Failed("Cannot write " + what + (error != 0 ? ": " + Reason(error) : std::string(".")));
    }
    Result backup = KeepBackup(directory, path, BackupName(fileOnDisk, fileOnDisk));
    if (!backup.ok) {
        RemoveFile(tempPath);
        return Failed(backup.error);
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        const int error = errno;
        RemoveFile(tempPath);
        return Failed("Cannot replace " + path + ": " + Reason(error));
    }
    SyncDirectory(directory);
    outcome.ok = true;
    outcome.kept = static_cast<int32_t>(messages.size());
    return outcome;
}

}  // namespace lp
