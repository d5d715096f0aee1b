#include "view/sync_selectors.h"

#include <charconv>

#include "formats/packet_info.h"
#include "formats/text.h"
#include "state/app_state.h"

namespace lp {

namespace {

// Offsets can pass 2 GiB in a large database, beyond ParseInt's range.
std::optional<int64_t> ParseOffset(std::string_view text) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> MessageIndexOfOffset(const AppState& state, std::string_view offset) {
    std::optional<int64_t> wanted = ParseOffset(offset);
    if (!wanted) return std::nullopt;
    const int index = state.MessageOffsets.IndexOf(*wanted);
    if (index < 0) return std::nullopt;
    return index;
}

std::optional<int> ConferenceSelectorIndexOf(const AppState& state, int conference) {
    std::string text = ConferenceEntryOf(conference, state.ConferenceNumbers, state.ConferenceNames) + " : ";
    for (int i = 0; i < state.ConferenceSelector.Count(); ++i) {
        std::string_view entry = state.ConferenceSelector.At(i);
        if (entry.size() > text.size() && entry.substr(0, text.size()) == text &&
            entry.substr(text.size()).find_first_not_of("0123456789") == std::string_view::npos)
            return i;
    }
    return std::nullopt;
}

void SyncSelectors(AppState& state) {
    int position = state.settings.currentPosition - 1;
    if (state.viewMode == ViewMode::kOther) {
        state.MessageSelector.SetSelIndex(position);
    } else {
        OffsetList& offsets = state.viewMode == ViewMode::kPersonal ? state.PersonalOffsets : state.AllOffsets;
        offsets.SetSelIndex(position);
        std::string offset;
        if (offsets.GetSelString(offset, 255) >= 0) {
            if (std::optional<int> index = MessageIndexOfOffset(state, offset)) {
                state.MessageOffsets.SetSelIndex(*index);
                state.MessageSelector.SetSelIndex(*index);
            }
        }
    }
    if (std::optional<int> entry = ConferenceSelectorIndexOf(state, state.currentConference))
        state.ConferenceSelector.SetSelIndex(*entry);
}

}  // namespace lp
