#include "formats/offset_list.h"

#include <algorithm>
#include <charconv>

#include "formats/qwk_header.h"
#include "formats/text.h"

namespace lp {

namespace {

constexpr int64_t kMaxBlock = UINT32_MAX;

// The block of a text that reads back exactly as it came: digits without a
// leading zero (or "0") of an offset on a block.
std::optional<uint32_t> BlockOfText(std::string_view text) {
    if (text.empty() || text.size() > 19 || (text[0] == '0' && text.size() > 1)) return std::nullopt;
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    if (value % kBlockSize != 0 || value / kBlockSize > kMaxBlock) return std::nullopt;
    return static_cast<uint32_t>(value / kBlockSize);
}

}  // namespace

int OffsetList::Count() const { return asTexts_ ? texts_.Count() : static_cast<int>(blocks_.size()); }

int OffsetList::Insert(std::string_view text, int index) {
    const int count = Count();
    if (index == -1) index = count;
    if (index < 0 || index > count) return -1;
    std::optional<uint32_t> block = asTexts_ ? std::nullopt : BlockOfText(text);
    if (!asTexts_ && !block) KeepAsTexts();
    if (asTexts_)
        texts_.Insert(text, index);
    else
        blocks_.insert(blocks_.begin() + index, *block);
    if (selection_ >= index) ++selection_;
    return index;
}

int OffsetList::InsertOffset(int64_t offset, int index) {
    if (!asTexts_ && offset >= 0 && offset % kBlockSize == 0 && offset / kBlockSize <= kMaxBlock) {
        const int count = Count();
        if (index == -1) index = count;
        if (index < 0 || index > count) return -1;
        blocks_.insert(blocks_.begin() + index, static_cast<uint32_t>(offset / kBlockSize));
        if (selection_ >= index) ++selection_;
        return index;
    }
    return Insert(DecimalText(offset), index);
}

void OffsetList::AppendEntry(const OffsetList& from, int index) {
    if (!from.InRange(index)) return;
    if (!asTexts_ && !from.asTexts_) {
        blocks_.push_back(from.blocks_[static_cast<size_t>(index)]);
        return;
    }
    Insert(from.At(index), -1);
}

bool OffsetList::Delete(int index) {
    if (!InRange(index)) return false;
    if (asTexts_)
        texts_.Delete(index);
    else
        blocks_.erase(blocks_.begin() + index);
    if (selection_ == index)
        selection_ = -1;
    else if (selection_ > index)
        --selection_;
    return true;
}

void OffsetList::Clear() {
    blocks_.clear();
    blocks_.shrink_to_fit();
    texts_.Clear();
    asTexts_ = false;
    selection_ = -1;
}

void OffsetList::KeepAsTexts() {
    for (uint32_t block : blocks_) texts_.Insert(DecimalText(int64_t{block} * kBlockSize), -1);
    blocks_.clear();
    blocks_.shrink_to_fit();
    asTexts_ = true;
}

std::string OffsetList::At(int index) const {
    if (!InRange(index)) return {};
    if (asTexts_) return std::string(texts_.At(index));
    return DecimalText(int64_t{blocks_[static_cast<size_t>(index)]} * kBlockSize);
}

std::optional<int64_t> OffsetList::OffsetAt(int index) const {
    if (!InRange(index)) return std::nullopt;
    if (!asTexts_) return int64_t{blocks_[static_cast<size_t>(index)]} * kBlockSize;
    const std::string_view text = texts_.At(index);
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<int64_t> OffsetList::Offsets() const {
    std::vector<int64_t> offsets;
    offsets.reserve(static_cast<size_t>(Count()));
    for (int i = 0; i < Count(); ++i)
        if (std::optional<int64_t> offset = OffsetAt(i)) offsets.push_back(*offset);
    return offsets;
}

int OffsetList::IndexOf(int64_t offset) const {
    int low = 0, high = Count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const std::optional<int64_t> value = OffsetAt(middle);
        if (!value) return -1;
        if (*value < offset)
            low = middle + 1;
        else
            high = middle;
    }
    return low < Count() && OffsetAt(low) == offset ? low : -1;
}

void OffsetList::SetSelIndex(int index) { selection_ = InRange(index) ? index : -1; }

int OffsetList::GetSelString(std::string& destination, int maximum) const {
    if (selection_ < 0) return -1;
    std::string text = At(selection_);
    text.resize(std::min(text.size(), static_cast<size_t>(std::max(maximum, 0))));
    destination = std::move(text);
    return static_cast<int>(destination.size());
}

}  // namespace lp
