#include "view/message_list.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "formats/cp437.h"
#include "formats/header_fields.h"
#include "formats/long_fields.h"
#include "formats/packet_info.h"
#include "formats/text.h"
#include "formats/written_zone.h"
#include "platform/dos_pattern.h"
#include "platform/files.h"
#include "state/app_state.h"
#include "view/navigation.h"

namespace lp {

namespace {

// Rows kept read: a screenful many times over, so scrolling back and forth
// reads nothing twice.
constexpr size_t kCachedRows = 512;

const char* const kUnreadable = "(cannot be read: the message file has changed since it was loaded)";

std::string Field(const char* bytes, size_t size) {
    std::string text(bytes, size);
    for (char& c : text)
        if (c == '\0') c = ' ';
    return std::string(TrailingBlanksTrimmed(text));
}

// "MM-DD-YY" and "HH:MM" as one number that sorts as time goes: years 00 to
// 79 are this century's, the rest the last one's. A field that is no date
// sorts first.
int64_t DateKey(const QwkHeader& header) {
    auto number = [](const char* at, int length) -> int {
        int value = 0;
        for (int i = 0; i < length; ++i) {
            if (at[i] < '0' || at[i] > '9') return -1;
            value = value * 10 + (at[i] - '0');
        }
        return value;
    };
    const int month = number(header.date, 2), day = number(header.date + 3, 2), year = number(header.date + 6, 2);
    if (month < 0 || day < 0 || year < 0) return -1;
    const int hour = number(header.time, 2), minute = number(header.time + 3, 2);
    const int64_t fullYear = year < 80 ? 2000 + year : 1900 + year;
    return (((fullYear * 100 + month) * 100 + day) * 100 + std::max(hour, 0)) * 100 + std::max(minute, 0);
}

// A text's sort key: CP437 bytes (UTF-8 converted), letters without case.
std::string TextKey(const ListedText& text) {
    return UpperAscii(text.utf8 ? LongTextAsCp437(text.text, true) : text.text);
}

int ModeOf(ViewMode mode) { return static_cast<int>(mode); }

struct StatusFlags {
    bool isPrivate = false, isRead = false, personal = false, toAll = false;
};
// Personal by the user's name or alias, as the load's lists are.
StatusFlags StatusOf(const QwkHeader& header, const AppState& state) {
    const std::string to = Field(header.to, sizeof header.to);
    return {header.status == '*' || header.status == '+', header.status == '*' || header.status == '-',
            IsPersonal(to, state.packetInfo().userName) || IsPersonal(to, state.abilities.alias), IsToAll(to)};
}

}  // namespace

const char* ListColumnTitle(ListColumn column) {
    switch (column) {
        case ListColumn::kStatus: return "Status";
        case ListColumn::kNumber: return "Number";
        case ListColumn::kDate: return "Date";
        case ListColumn::kFrom: return "From";
        case ListColumn::kTo: return "To";
        case ListColumn::kSubject: return "Subject";
        case ListColumn::kConference: return "Conference";
        case ListColumn::kLine: return "Line";
    }
    return "";
}

std::string StatusLetters(const ListedRow& row) {
    if (!row.readable) return "";
    return {row.isPrivate ? 'P' : ' ', row.isRead ? 'R' : ' ', row.personal ? 'Y' : ' ', row.toAll ? 'A' : ' '};
}

std::string StatusWordsOf(const ListedRow& row) {
    if (!row.readable) return "";
    std::string words = row.isPrivate ? "Private" : "Public";
    words += row.isRead ? ", Read" : ", Unread";
    if (row.personal) words += ", to you";
    if (row.toAll) words += ", to ALL";
    return words;
}

MessageList::MessageList(Reading& reading) : reading_(reading), state_(reading.state), cache_(kCachedRows) {
    outside_.subject.text = kUnreadable;
    ShowMessages();
}

MessageList::~MessageList() = default;

MessageList::Made MessageList::Current() const {
    Made made;
    made.viewMode = ModeOf(state_.viewMode);
    made.source = static_cast<int>(state_.settings.messageSource);
    const std::string directory = SourceDirectory(state_);
    if (auto name = FindFileNoCase(directory, state_.settings.sourceFileName)) made.path = JoinPath(directory, *name);
    const OffsetList& list = OffsetsOfViewMode(state_);
    made.count = list.Count();
    made.total = state_.totalCount;
    made.hidden = state_.hiddenCount;
    if (made.count > 0) {
        made.first = list.OffsetAt(0);
        made.last = list.OffsetAt(made.count - 1);
    }
    return made;
}

int MessageList::Count() const { return mode_ == Mode::kResults ? static_cast<int>(results_.size()) : made_.count; }

void MessageList::ShowMessages() {
    mode_ = Mode::kMessages;
    // The messages have no found line to sort by: they go in file order.
    if (sortColumn_ == ListColumn::kLine) sortColumn_.reset();
    results_.clear();
    others_.clear();
    Reload();
}

void MessageList::Reload() {
    made_ = Current();
    OpenFiles();
    Build();
}

void MessageList::OpenFiles() {
    if (made_.path.empty())
        source_ = HeaderReader{};
    else
        source_.Open(made_.path);
    others_.clear();
    ClearCache();
}

void MessageList::ShowResults(std::vector<ListedResult> results) {
    mode_ = Mode::kResults;
    results_ = std::move(results);
    Reload();
}

MessageList::Change MessageList::Refresh() {
    if (Made now = Current(); now != made_) {
        if (mode_ == Mode::kMessages) {
            Reload();
            return Change::kRows;
        }
        // The results stay; which of them is the source loaded now may not.
        made_ = std::move(now);
        OpenFiles();
        return Change::kRedraw;
    }
    bool changed = source_.Changed();
    for (auto& [path, reader] : others_) changed = reader.Changed() || changed;
    if (!changed) return Change::kNone;
    ClearCache();
    return Change::kRedraw;
}

void MessageList::Build() {
    ClearCache();
    const int count = Count();
    collapsed_.assign(static_cast<size_t>(count), 0);
    BuildParents();
    Order();
}

// The thread view's parents: each message's parent among the threads'
// places, when that message is listed here too. Only the messages' mode
// has threads.
void MessageList::BuildParents() {
    const int count = Count();
    parent_.assign(static_cast<size_t>(count), -1);
    if (mode_ != Mode::kMessages || !threads_ || count == 0) return;
    const int places = state_.threads.Count();
    std::vector<int32_t> itemOfPlace(static_cast<size_t>(places), -1);
    std::vector<int32_t> placeOf(static_cast<size_t>(count), -1);
    const OffsetList& list = OffsetsOfViewMode(state_);
    for (int item = 0; item < count; ++item) {
        const std::optional<int64_t> offset = list.OffsetAt(item);
        const int place = offset ? ThreadPlaceOf(state_, *offset) : -1;
        if (place < 0 || place >= places) continue;
        placeOf[static_cast<size_t>(item)] = place;
        itemOfPlace[static_cast<size_t>(place)] = item;
    }
    for (int item = 0; item < count; ++item) {
        const int place = placeOf[static_cast<size_t>(item)];
        if (place < 0) continue;
        const int parent = state_.threads.Parent(place);
        if (parent >= 0 && parent < places)
            parent_[static_cast<size_t>(item)] = itemOfPlace[static_cast<size_t>(parent)];
    }
}

// The sort order: keys made once for every item, then a stable sort, so
// rows of one key keep file order.
void MessageList::Order() {
    const int count = Count();
    order_.resize(static_cast<size_t>(count));
    std::iota(order_.begin(), order_.end(), 0);
    if (sortColumn_ && count > 1) {
        const ListColumn column = *sortColumn_;
        const bool byText = column == ListColumn::kFrom || column == ListColumn::kTo ||
                            column == ListColumn::kSubject || column == ListColumn::kLine;
        std::vector<int64_t> numbers;
        std::vector<std::string> texts;
        (byText ? texts.resize(static_cast<size_t>(count)) : numbers.resize(static_cast<size_t>(count)));
        const bool anyLong = !state_.headersDat.empty() || !state_.kludgeFields.empty();
        for (int item = 0; item < count; ++item) {
            if (column == ListColumn::kLine) {
                texts[static_cast<size_t>(item)] = TextKey({results_[static_cast<size_t>(item)].line, true});
                continue;
            }
            const std::optional<int64_t> offset = OffsetOf(item);
            HeaderReader* reader =
                mode_ == Mode::kResults ? ReaderFor(results_[static_cast<size_t>(item)].file) : &source_;
            const std::optional<QwkHeader> header = offset && reader ? reader->ReadAt(*offset) : std::nullopt;
            if (!header) {
                (byText ? void(texts[static_cast<size_t>(item)].clear())
                        : void(numbers[static_cast<size_t>(item)] = -1));
                continue;
            }
            // A message with long texts sorts by what its row shows; the
            // others by their header's copies, which is what theirs show.
            if (byText && anyLong && reader == &source_) {
                const ListedRow row = ReadItem(item, false);
                const ListedText& text = column == ListColumn::kFrom ? row.from
                                         : column == ListColumn::kTo ? row.to
                                                                     : row.subject;
                texts[static_cast<size_t>(item)] = TextKey(text);
                continue;
            }
            switch (column) {
                case ListColumn::kFrom:
                    texts[static_cast<size_t>(item)] = UpperAscii(Field(header->from, sizeof header->from));
                    break;
                case ListColumn::kTo:
                    texts[static_cast<size_t>(item)] = UpperAscii(Field(header->to, sizeof header->to));
                    break;
                case ListColumn::kSubject:
                    texts[static_cast<size_t>(item)] = UpperAscii(Field(header->subj, sizeof header->subj));
                    break;
                case ListColumn::kNumber:
                    numbers[static_cast<size_t>(item)] = ParseInt(Field(header->num, sizeof header->num)).value;
                    break;
                case ListColumn::kDate: numbers[static_cast<size_t>(item)] = DateKey(*header); break;
                case ListColumn::kConference: numbers[static_cast<size_t>(item)] = ConferenceOf(*header); break;
                default: {
                    const StatusFlags flags = StatusOf(*header, state_);
                    numbers[static_cast<size_t>(item)] =
                        (flags.isPrivate << 3) | (flags.isRead << 2) | (flags.personal << 1) | int{flags.toAll};
                }
            }
        }
        auto before = [&](int32_t a, int32_t b) {
            if (descending_) std::swap(a, b);
            return byText ? texts[static_cast<size_t>(a)] < texts[static_cast<size_t>(b)]
                          : numbers[static_cast<size_t>(a)] < numbers[static_cast<size_t>(b)];
        };
        std::stable_sort(order_.begin(), order_.end(), before);
    }
    // The replies of each item, in the sort order.
    replyStart_.assign(static_cast<size_t>(count) + 1, 0);
    for (int32_t parent : parent_)
        if (parent >= 0) ++replyStart_[static_cast<size_t>(parent) + 1];
    std::partial_sum(replyStart_.begin(), replyStart_.end(), replyStart_.begin());
    replies_.assign(static_cast<size_t>(replyStart_.back()), 0);
    std::vector<int32_t> filled(replyStart_.begin(), replyStart_.end() - 1);
    for (int32_t item : order_)
        if (const int32_t parent = parent_[static_cast<size_t>(item)]; parent >= 0)
            replies_[static_cast<size_t>(filled[static_cast<size_t>(parent)]++)] = item;
    Lay();
}

// The rows from the order: flat, or each thread's messages under the one
// they answer, folded ones left out.
void MessageList::Lay() {
    const int count = Count();
    visible_.clear();
    depth_.clear();
    rowOf_.assign(static_cast<size_t>(count), -1);
    if (!threads()) {
        visible_ = order_;
    } else {
        visible_.reserve(static_cast<size_t>(count));
        depth_.reserve(static_cast<size_t>(count));
        std::vector<std::pair<int32_t, uint16_t>> stack;
        for (int32_t root : order_) {
            if (parent_[static_cast<size_t>(root)] >= 0) continue;
            stack.push_back({root, 0});
            while (!stack.empty()) {
                const auto [item, depth] = stack.back();
                stack.pop_back();
                visible_.push_back(item);
                depth_.push_back(depth);
                if (collapsed_[static_cast<size_t>(item)]) continue;
                const auto first = replies_.begin() + replyStart_[static_cast<size_t>(item)];
                const auto last = replies_.begin() + replyStart_[static_cast<size_t>(item) + 1];
                for (auto reply = last; reply != first;) {
                    --reply;
                    stack.push_back({*reply, static_cast<uint16_t>(std::min<int>(depth + 1, UINT16_MAX))});
                }
            }
        }
    }
    for (size_t row = 0; row < visible_.size(); ++row)
        rowOf_[static_cast<size_t>(visible_[row])] = static_cast<int32_t>(row);
}

std::optional<int64_t> MessageList::OffsetOf(int item) const {
    if (item < 0 || item >= Count()) return std::nullopt;
    if (mode_ == Mode::kResults) return results_[static_cast<size_t>(item)].offset;
    return OffsetsOfViewMode(state_).OffsetAt(item);
}

HeaderReader* MessageList::ReaderFor(const std::string& path) {
    if (path == source_.path()) return &source_;
    auto [at, made] = others_.try_emplace(path);
    if (made) at->second.Open(path);
    return &at->second;
}

ListedRow MessageList::ReadItem(int item, bool conference) {
    ListedRow row;
    row.subject.text = kUnreadable;
    const std::optional<int64_t> offset = OffsetOf(item);
    const ListedResult* result = mode_ == Mode::kResults ? &results_[static_cast<size_t>(item)] : nullptr;
    if (result) row.line = result->line;
    HeaderReader* reader = result ? ReaderFor(result->file) : &source_;
    const std::optional<QwkHeader> header = offset && reader ? reader->ReadAt(*offset) : std::nullopt;
    if (!header) return row;
    row.readable = true;
    // What the loader read beside the headers belongs to the source loaded
    // now: a database's results show their headers' own texts.
    const bool loaded = reader == &source_ && !made_.path.empty();
    HeaderFields copies;
    QuickCopy(*header, copies);
    const LongFields longs = loaded ? state_.LongFieldsOf(*offset) : LongFields{};
    const bool utf8 = longs.utf8 || (loaded && state_.AnnouncesUtf8());
    const ShownHeader shown =
        ResolveHeader(copies, longs.empty() ? nullptr : &longs, nullptr, utf8 ? Charset::kUtf8 : Charset::kCp437);
    row.from = {shown.from.text, shown.from.utf8};
    row.to = {shown.to.text, shown.to.utf8};
    row.subject = {shown.subject.text, shown.subject.utf8};
    const StatusFlags flags = StatusOf(*header, state_);
    row.isPrivate = flags.isPrivate;
    row.isRead = flags.isRead;
    row.personal = flags.personal;
    row.toAll = flags.toAll;
    row.number = Field(header->num, sizeof header->num);
    row.date = Field(header->date, sizeof header->date) + " " + Field(header->time, sizeof header->time);
    if (loaded && !state_.headersDat.empty() &&
        !std::binary_search(state_.unfitSections.begin(), state_.unfitSections.end(), *offset)) {
        if (auto extras = state_.headersDat.ExtrasAt(*offset); extras && extras->zoneMinutes)
            row.date += " " + ZoneText(*extras->zoneMinutes);
    }
    if (!conference) return row;
    const int number = ConferenceOf(*header);
    row.conference =
        loaded ? ConferenceNameOf(number, state_.ConferenceNumbers, state_.ConferenceNames) : DecimalText(number);
    return row;
}

void MessageList::ClearCache() {
    for (Cached& cached : cache_) cached.item = -1;
}

const ListedRow& MessageList::Row(int row) {
    const int item = ItemAt(row);
    if (item < 0) return outside_;
    Cached& cached = cache_[static_cast<size_t>(item) % cache_.size()];
    if (cached.item != item) {
        cached.row = ReadItem(item);
        cached.item = item;
    }
    return cached.row;
}

bool MessageList::HasReplies(int item) const {
    return item >= 0 && replyStart_[static_cast<size_t>(item) + 1] > replyStart_[static_cast<size_t>(item)];
}

ThreadShape MessageList::ShapeOf(int row) const {
    const int item = ItemAt(row);
    if (item < 0 || !threads()) return {};
    return {depth_[static_cast<size_t>(row)], HasReplies(item), collapsed_[static_cast<size_t>(item)] != 0};
}

void MessageList::SetThreads(bool on) {
    if (on == threads_) return;
    threads_ = on;
    BuildParents();
    Order();
}

void MessageList::SortBy(std::optional<ListColumn> column, bool descending) {
    if (column && *column == ListColumn::kLine && mode_ != Mode::kResults) column.reset();
    sortColumn_ = column;
    descending_ = descending;
    Order();
}

int MessageList::Expand(int row) {
    const int item = ItemAt(row);
    if (!threads() || item < 0 || !collapsed_[static_cast<size_t>(item)]) return row;
    collapsed_[static_cast<size_t>(item)] = 0;
    Lay();
    return rowOf_[static_cast<size_t>(item)];
}

int MessageList::Collapse(int row) {
    int item = ItemAt(row);
    if (!threads() || item < 0) return row;
    if (!HasReplies(item) || collapsed_[static_cast<size_t>(item)]) item = parent_[static_cast<size_t>(item)];
    if (item < 0) return row;
    collapsed_[static_cast<size_t>(item)] = 1;
    Lay();
    return rowOf_[static_cast<size_t>(item)];
}

int MessageList::Left(int row) {
    const int item = ItemAt(row);
    if (!threads() || item < 0) return row;
    if (HasReplies(item) && !collapsed_[static_cast<size_t>(item)]) return Collapse(row);
    const int parent = parent_[static_cast<size_t>(item)];
    return parent >= 0 ? rowOf_[static_cast<size_t>(parent)] : row;
}

int MessageList::Right(int row) {
    const int item = ItemAt(row);
    if (!threads() || item < 0 || !HasReplies(item)) return row;
    if (collapsed_[static_cast<size_t>(item)]) return Expand(row);
    return row + 1;
}

int MessageList::RowOfMessageOnShow() {
    if (!state_.messageOnShow) return -1;
    const std::optional<int64_t> offset = OffsetAtPosition(state_);
    if (!offset) return -1;
    if (mode_ == Mode::kResults) {
        for (size_t item = 0; item < results_.size(); ++item)
            if (results_[item].offset == *offset && results_[item].file == made_.path && !made_.path.empty())
                return rowOf_[item];
        return -1;
    }
    const int item = state_.settings.currentPosition - 1;
    if (item < 0 || item >= Count()) return -1;
    if (rowOf_[static_cast<size_t>(item)] < 0) {
        for (int up = parent_[static_cast<size_t>(item)]; up >= 0; up = parent_[static_cast<size_t>(up)])
            collapsed_[static_cast<size_t>(up)] = 0;
        Lay();
    }
    return rowOf_[static_cast<size_t>(item)];
}

bool MessageList::Activate(int row) {
    const int item = ItemAt(row);
    if (item < 0) return false;
    if (mode_ == Mode::kResults) {
        if (!openResult) return false;
        // A copy: the hook may show other results in its place.
        const ListedResult result = results_[static_cast<size_t>(item)];
        openResult(result);
        return true;
    }
    if (Current() != made_) return false;
    ShowMessageAt(reading_, static_cast<ViewMode>(made_.viewMode), item + 1);
    return true;
}

std::string MessageList::Summary() const {
    if (mode_ == Mode::kResults) {
        const size_t count = results_.size();
        return DecimalText(static_cast<int64_t>(count)) + (count == 1 ? " message found" : " messages found");
    }
    const int count = made_.count;
    std::string text = DecimalText(count);
    switch (static_cast<ViewMode>(made_.viewMode)) {
        case ViewMode::kPersonal: text += count == 1 ? " personal message" : " personal messages"; break;
        case ViewMode::kAll: text += count == 1 ? " message to ALL" : " messages to ALL"; break;
        default: text += count == 1 ? " message" : " messages"; break;
    }
    if (made_.hidden > 0) text += " (" + DecimalText(made_.hidden) + " hidden)";
    return text;
}

}  // namespace lp
