#include "formats/headers_dat_reading.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "platform/dos_pattern.h"

namespace lp {

namespace {

constexpr size_t kMostParts = 8;

// Where the parts of text start, each at a line that opens a section so
// that no section is split: one part for a small text or a machine of one
// core, else up to kMostParts, each about twice as large as the one before.
std::vector<size_t> PartStarts(std::string_view text) {
    const unsigned cores = std::thread::hardware_concurrency();
    const size_t parts = cores == 1 ? 1 : std::min(kMostParts, text.size() / HeadersDatReading::kLeastPart + 1);
    std::vector<size_t> starts{0};
    const size_t unit = text.size() / ((size_t{1} << parts) - 1);
    size_t wanted = 0;
    for (size_t k = 1; k < parts; ++k) {
        wanted += unit << (k - 1);
        size_t at = std::max(wanted, starts.back() + 1);
        for (;;) {
            const void* found = at < text.size() ? std::memchr(text.data() + at, '[', text.size() - at) : nullptr;
            at = found ? static_cast<size_t>(static_cast<const char*>(found) - text.data()) : text.size();
            if (at == text.size() || text[at - 1] == '\n' || text[at - 1] == '\r') break;
            ++at;
        }
        if (at == text.size()) break;
        starts.push_back(at);
    }
    return starts;
}

}  // namespace

std::unique_ptr<HeadersDatReading> HeadersDatReading::Start(const std::string& directory) {
    std::unique_ptr<HeadersDatReading> reading(new HeadersDatReading);
    auto name = FindFileNoCase(directory, "HEADERS.DAT");
    if (!name) return reading;
    const std::string path = JoinPath(directory, *name);
    HeadersDat refused;
    refused.refused_ = true;
    if (FileSize(path).value_or(0) > kMaxHeadersDatBytes) {
        reading->whole_ = std::move(refused);
        return reading;
    }
    // The sections are read again from the file when asked, not kept.
    reading->path_ = path;
    if (std::optional<MappedFile> mapped = MappedFile::Open(path, kMaxHeadersDatBytes)) {
        reading->mapped_.emplace(std::move(*mapped));
        reading->StartParts(reading->mapped_->bytes());
        return reading;
    }
    std::optional<std::string> text = ReadWholeFile(path, kMaxHeadersDatBytes + 1);
    if (!text) {
        reading->path_.clear();
        return reading;
    }
    if (static_cast<int64_t>(text->size()) > kMaxHeadersDatBytes) {
        reading->whole_ = std::move(refused);
        return reading;
    }
    reading->owned_ = std::make_unique<std::string>(std::move(*text));
    reading->StartParts(*reading->owned_);
    return reading;
}

std::unique_ptr<HeadersDatReading> HeadersDatReading::Over(std::string_view text) {
    std::unique_ptr<HeadersDatReading> reading(new HeadersDatReading);
    if (static_cast<int64_t>(text.size()) > kMaxHeadersDatBytes) {
        reading->whole_.emplace().refused_ = true;
        return reading;
    }
    reading->StartParts(text);
    return reading;
}

void HeadersDatReading::StartParts(std::string_view text) {
    present_ = !text.empty();
    const std::vector<size_t> starts = PartStarts(text);
    for (size_t k = 0; k < starts.size(); ++k) {
        const size_t base = starts[k];
        const std::string_view piece = text.substr(base, (k + 1 < starts.size() ? starts[k + 1] : text.size()) - base);
        Part* part = parts_.emplace_back(std::make_unique<Part>()).get();
        auto parse = [part, piece, base] {
            part->index = HeadersDat::ParsePart(piece, base);
            part->done.count_down();
        };
        if (starts.size() == 1) {
            parse();
            continue;
        }
        try {
            part->worker = std::thread(parse);
        } catch (const std::system_error&) {
            parse();  // no thread to be had: read here
        }
    }
    spanEnds_.reserve(parts_.size());
    if (parts_.size() < 2) return;
    try {
        joiner_ = std::thread([this] {
            std::vector<const HeadersDat*> indexes;
            for (auto& part : parts_) {
                part->done.wait();
                indexes.push_back(&part->index);
            }
            joined_ = HeadersDat::Joined(indexes);
        });
    } catch (const std::system_error&) {
        // Joined when asked for.
    }
}

HeadersDatReading::~HeadersDatReading() {
    for (auto& part : parts_)
        if (part->worker.joinable()) part->worker.join();
    if (joiner_.joinable()) joiner_.join();
}

bool HeadersDatReading::AwaitInOrder(size_t part) {
    while (!outOfOrder_ && spanEnds_.size() <= part) {
        Part& next = *parts_[spanEnds_.size()];
        next.done.wait();
        const std::vector<HeadersDat::Entry>& entries = next.index.entries_;
        int64_t end = spanEnds_.empty() ? -1 : spanEnds_.back();
        if (!entries.empty()) {
            if (entries.front().offset <= end) {
                outOfOrder_ = true;
                break;
            }
            end = entries.back().offset;
        }
        spanEnds_.push_back(end);
    }
    return !outOfOrder_;
}

bool HeadersDatReading::AwaitAll() {
    if (!parts_.empty()) AwaitInOrder(parts_.size() - 1);
    for (auto& part : parts_) {
        part->done.wait();
        if (part->worker.joinable()) part->worker.join();
    }
    return !outOfOrder_;
}

const HeadersDat& HeadersDatReading::Whole() {
    if (whole_) return *whole_;
    AwaitAll();
    if (joiner_.joinable()) {
        joiner_.join();
        whole_ = std::move(joined_);
    } else if (parts_.size() == 1) {
        whole_ = std::move(parts_[0]->index);
    } else {
        std::vector<const HeadersDat*> indexes;
        for (auto& part : parts_) indexes.push_back(&part->index);
        whole_ = HeadersDat::Joined(indexes);
    }
    parts_.clear();
    return *whole_;
}

bool HeadersDatReading::InfoAt(int64_t headerOffset, Cursor& cursor, HeadersDat::SectionInfo& info) {
    if (!present_) return false;
    if (whole_) return whole_->InfoAt(headerOffset, &cursor.entry, info);
    // Asked for an offset behind the part the cursor is at: from the start.
    if (cursor.part > 0 && cursor.part <= spanEnds_.size() && headerOffset <= spanEnds_[cursor.part - 1]) cursor = {};
    while (cursor.part < parts_.size()) {
        if (!AwaitInOrder(cursor.part)) return Whole().InfoAt(headerOffset, &cursor.entry, info);
        if (headerOffset <= spanEnds_[cursor.part]) {
            if (parts_[cursor.part]->index.InfoAt(headerOffset, &cursor.entry, info)) return true;
            break;
        }
        ++cursor.part;
        cursor.entry = 0;
    }
    // No part read in order so far holds it: a part behind them still may,
    // unless every part is in order.
    if (AwaitAll()) return false;
    return Whole().InfoAt(headerOffset, &cursor.entry, info);
}

bool HeadersDatReading::AnyUtf8() {
    if (whole_) return whole_->anyUtf8();
    AwaitAll();
    return std::any_of(parts_.begin(), parts_.end(), [](const auto& part) { return part->index.anyUtf8(); });
}

HeadersDat HeadersDatReading::Finish() {
    Whole();
    HeadersDat whole = std::move(*whole_);
    whole_.reset();
    whole.path_ = path_;
    mapped_.reset();
    owned_.reset();
    return whole;
}

}  // namespace lp
