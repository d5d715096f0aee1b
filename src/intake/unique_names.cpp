#include "intake/unique_names.h"

#include <algorithm>

#include "formats/string_list.h"
#include "formats/text.h"

namespace lp {

namespace {

uint64_t FoldedHash(std::string_view text) {
    uint64_t hash = 14695981039346656037ULL;  // FNV-1a
    for (char c : text) {
        hash ^= FoldCase(static_cast<unsigned char>(c));
        hash *= 1099511628211ULL;
    }
    return hash | 1;  // never 0, which marks a free slot
}

}  // namespace

UniqueNames::UniqueNames(StringList& list) : list_(list) {
    hashes_.assign(1024, 0);
    slots_.assign(1024, 0);
    for (int i = 0; i < list.Count(); ++i) Insert(list.At(i));
    firstNew_ = known_.size();
}

bool UniqueNames::Insert(std::string_view text) {
    if ((known_.size() + 1) * 2 > hashes_.size()) Grow();
    uint64_t hash = FoldedHash(text);
    size_t mask = hashes_.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        if (hashes_[at] == 0) {
            hashes_[at] = hash;
            slots_[at] = static_cast<uint32_t>(known_.size());
            known_.emplace_back(text);
            return true;
        }
        if (hashes_[at] == hash && EqualsNoCase(known_[slots_[at]], text)) return false;
    }
}

void UniqueNames::Grow() {
    std::vector<uint64_t> hashes(hashes_.size() * 2, 0);
    std::vector<uint32_t> slots(hashes.size(), 0);
    size_t mask = hashes.size() - 1;
    for (size_t i = 0; i < hashes_.size(); ++i) {
        if (hashes_[i] == 0) continue;
        size_t at = hashes_[i] & mask;
        while (hashes[at] != 0) at = (at + 1) & mask;
        hashes[at] = hashes_[i];
        slots[at] = slots_[i];
    }
    hashes_.swap(hashes);
    slots_.swap(slots);
}

void UniqueNames::Add(std::string_view text) { Insert(text); }

void UniqueNames::Flush() {
    if (firstNew_ == known_.size()) return;
    auto before = [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; };
    std::vector<std::string> added(known_.begin() + static_cast<long>(firstNew_), known_.end());
    // Stable, so texts that compare equal keep the order in which they came,
    // as one Add after another would leave them.
    std::stable_sort(added.begin(), added.end(), before);
    std::vector<std::string> entries;
    entries.reserve(static_cast<size_t>(list_.Count()));
    for (int i = 0; i < list_.Count(); ++i) entries.emplace_back(list_.At(i));
    std::vector<std::string> merged;
    merged.reserve(entries.size() + added.size());
    // On ties the list's entries come first: Add puts a text behind its equals.
    std::merge(std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()),
               std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()),
               std::back_inserter(merged), before);
    list_.Clear();
    for (const std::string& text : merged) list_.Insert(text, -1);
    firstNew_ = known_.size();
}

}  // namespace lp
