#include "intake/unique_names.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "formats/string_list.h"
#include "formats/text.h"

namespace lp {

namespace {

// Texts that are equal without regard to case must hash alike. Setting bit
// 5 of every byte folds A-Z onto a-z (and a few punctuation pairs onto each
// other, which only costs a comparison); eight bytes go at a time.
uint64_t FoldedHash(std::string_view text) {
    constexpr uint64_t kFold = 0x2020202020202020ULL;
    uint64_t hash = 0x9E3779B97F4A7C15ULL ^ text.size();
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        hash = (hash ^ (word | kFold)) * 0xFF51AFD7ED558CCDULL;
        hash ^= hash >> 32;
    }
    if (i < text.size()) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + i, text.size() - i);
        hash = (hash ^ (word | (kFold >> (8 * (8 - (text.size() - i)))))) * 0xC4CEB9FE1A85EC53ULL;
        hash ^= hash >> 29;
    }
    return hash | 1;  // never 0, which marks a free slot
}

}  // namespace

UniqueNames::UniqueNames(StringList& list) : list_(list) {
    slots_.assign(1024, Slot{});
    for (int i = 0; i < list.Count(); ++i) Insert(list.At(i));
    firstNew_ = KnownCount();
}

std::string_view UniqueNames::Known(size_t index) const {
    uint32_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(texts_).substr(begin, ends_[index] - begin);
}

bool UniqueNames::Insert(std::string_view text) {
    if ((KnownCount() + 1) * 2 > slots_.size()) Grow();
    const uint64_t hash = FoldedHash(text);
    const auto check = static_cast<uint32_t>(hash);
    size_t mask = slots_.size() - 1;
    for (size_t at = (hash >> 32) & mask;; at = (at + 1) & mask) {
        Slot& slot = slots_[at];
        if (slot.check == 0) {
            if (texts_.size() + text.size() > std::numeric_limits<uint32_t>::max()) {
                throw std::length_error("too many names");
            }
            slot = {check, static_cast<uint32_t>(KnownCount())};
            texts_.append(text);
            ends_.push_back(static_cast<uint32_t>(texts_.size()));
            return true;
        }
        if (slot.check == check && EqualsNoCase(Known(slot.index), text)) return false;
    }
}

void UniqueNames::Grow() {
    std::vector<Slot> slots(slots_.size() * 2);
    size_t mask = slots.size() - 1;
    for (const Slot& slot : slots_) {
        if (slot.check == 0) continue;
        size_t at = (FoldedHash(Known(slot.index)) >> 32) & mask;
        while (slots[at].check != 0) at = (at + 1) & mask;
        slots[at] = slot;
    }
    slots_.swap(slots);
}

void UniqueNames::Add(std::string_view text) { Insert(text); }

void UniqueNames::Flush() {
    if (firstNew_ == KnownCount()) return;
    auto before = [](std::string_view a, std::string_view b) { return CompareNoCase(a, b) < 0; };
    std::vector<uint32_t> added(KnownCount() - firstNew_);
    std::iota(added.begin(), added.end(), static_cast<uint32_t>(firstNew_));
    // Stable, so texts that compare equal keep the order in which they came,
    // as one Add after another would leave them.
    std::stable_sort(added.begin(), added.end(), [&](uint32_t a, uint32_t b) { return before(Known(a), Known(b)); });
    firstNew_ = KnownCount();
    // The list's entries are merged in from where they are instead of a copy
    // of each; the list starts again empty, without its selection.
    StringList entries(std::move(list_));
    // On ties the list's entries come first: Add puts a text behind its equals.
    auto next = added.begin();
    for (int i = 0; i < entries.Count(); ++i) {
        std::string_view entry = entries.At(i);
        for (; next != added.end() && before(Known(*next), entry); ++next) list_.Insert(Known(*next), -1);
        list_.Insert(entry, -1);
    }
    for (; next != added.end(); ++next) list_.Insert(Known(*next), -1);
}

}  // namespace lp
