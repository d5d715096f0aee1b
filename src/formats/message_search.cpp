#include "formats/message_search.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <thread>

#include "formats/block_file.h"
#include "formats/body_text.h"
#include "formats/cp437.h"
#include "formats/message_extras.h"
#include "formats/qwk_header.h"

namespace lp {

namespace {

int Characters(std::string_view text, bool utf8) {
    return static_cast<int>(utf8 ? Utf8Length(text) : text.size());
}

// A line as the body view shows it: stand-ins for damage, cut to its cells.
std::string ShownLine(std::string_view line, bool utf8) {
    std::string text = ShownBodyText(std::string(line) + (utf8 ? '\n' : kQwkLineEnd), utf8).text;
    if (text.size() >= 2) text.resize(text.size() - 2);  // its CR LF
    return text;
}

std::optional<MessageHit> FindInBody(const TextSearch& search, std::string_view body, bool utf8) {
    // No shown line holds more characters than this.
    if (search.length() > static_cast<size_t>(kMaxBodyLine)) return std::nullopt;
    size_t from = 0;
    while (std::optional<TextHit> hit = search.Find(body, utf8, from)) {
        // The line that holds it; what follows the last line end is padding.
        int number = 0;
        std::optional<QwkLine> line = NextQwkLine(body, 0, utf8);
        while (line && line->next <= hit->at) {
            line = NextQwkLine(body, line->next, utf8);
            ++number;
        }
        if (!line || line->start > hit->at) return std::nullopt;
        if (hit->at + hit->length > line->textEnd) {
            from = hit->at + 1;
            continue;
        }
        const std::string_view text = line->Text(body);
        MessageHit found;
        found.line = number;
        found.column = Characters(text.substr(0, hit->at - line->start), utf8);
        found.length = Characters(body.substr(hit->at, hit->length), utf8);
        // Past the cells of a line the view shows nothing.
        if (found.column + found.length > kMaxBodyLine) {
            from = line->next;
            continue;
        }
        found.text = ShownLine(text, utf8);
        found.utf8 = utf8;
        return found;
    }
    return std::nullopt;
}

}  // namespace

std::optional<MessageHit> FindInMessage(const TextSearch& search, const MessageExtras& extras, std::string_view body) {
    if (search.empty()) return std::nullopt;
    // The body first: a hit there can be scrolled to and marked, where the
    // header panel shows its fields whole anyway.
    const std::string_view shown = body.substr(std::min(extras.top.bodyBytes, body.size()));
    if (std::optional<MessageHit> hit = FindInBody(search, shown, extras.charset == Charset::kUtf8)) return hit;
    for (const ShownField* field : {&extras.shown.from, &extras.shown.to, &extras.shown.subject}) {
        if (std::optional<TextHit> hit = search.Find(field->text, field->utf8)) {
            const std::string_view text = field->text;
            return MessageHit{-1, Characters(text.substr(0, hit->at), field->utf8),
                              Characters(text.substr(hit->at, hit->length), field->utf8), field->text, field->utf8};
        }
    }
    return std::nullopt;
}

std::string FoundMessage::Line() const { return hit.utf8 ? hit.text : Cp437ToUtf8(hit.text); }

std::optional<std::vector<FoundMessage>> SearchMessageFile(const SearchedFile& searched,
                                                           const std::vector<int64_t>& offsets,
                                                           const TextSearch& search, FindTally& tally) {
    // A few thousand messages a thread at least: fewer are not worth one.
    constexpr size_t kLeastShare = 2048;
    const size_t threads = std::clamp<size_t>(offsets.size() / kLeastShare, 1,
                                              std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8));
    std::vector<std::vector<FoundMessage>> found(threads);
    std::vector<char> opened(threads, 0);
    auto searchShare = [&](size_t share) {
        BlockFile file;
        if (!file.Open(searched.file)) return;
        opened[share] = 1;
        const size_t begin = offsets.size() * share / threads, end = offsets.size() * (share + 1) / threads;
        std::string bytes, body;
        for (size_t i = begin; i < end; ++i) {
            if ((i - begin) % 64 == 0 && tally.stop.load(std::memory_order_relaxed)) return;
            const int64_t offset = offsets[i];
            if (!file.Seek(offset) || !file.ReadText(bytes, kBlockSize)) continue;
            const QwkHeader header = HeaderFromBytes(bytes);
            const int64_t bodyBytes =
                std::clamp<int64_t>(BodyBytes(ParseNumBlocks(header)), 0, file.size() - file.position());
            if (!file.ReadText(body, bodyBytes)) body.clear();
            tally.bytes.fetch_add(kBlockSize + bodyBytes, std::memory_order_relaxed);
            const MessageExtras extras = ReadMessageExtras(searched.headers, searched.announcesUtf8, header, offset, body);
            if (std::optional<MessageHit> hit = FindInMessage(search, extras, body))
                found[share].push_back({searched.file, searched.database, offset, std::move(*hit)});
        }
    };
    std::vector<std::thread> helpers;
    for (size_t share = 1; share < threads; ++share) helpers.emplace_back(searchShare, share);
    searchShare(0);
    for (std::thread& helper : helpers) helper.join();
    if (std::find(opened.begin(), opened.end(), 0) != opened.end()) return std::nullopt;
    if (tally.stop) return std::vector<FoundMessage>();
    std::vector<FoundMessage> all = std::move(found[0]);
    for (size_t share = 1; share < threads; ++share)
        all.insert(all.end(), std::make_move_iterator(found[share].begin()), std::make_move_iterator(found[share].end()));
    return all;
}

}  // namespace lp
