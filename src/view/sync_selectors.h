#pragma once
// Keeps the message and conference selectors on the message on show.

#include <cstdint>
#include <optional>
#include <string_view>

namespace lp {

struct AppState;

// After a message is shown: MessageSelector selects its line (found through
// the offset lists in the personal and to-ALL views), ConferenceSelector
// selects its conference (state.currentConference). A look-up that fails
// leaves that selector as it was.
void SyncSelectors(AppState& state);

// The index of the message whose header is at offset in MessageOffsets
// (ascending, so a binary search), or nothing.
std::optional<int> MessageIndexOfOffset(const AppState& state, std::string_view offset);

// The ConferenceSelector entry of the conference with exactly this number.
std::optional<int> ConferenceSelectorIndexOf(const AppState& state, int conference);

}  // namespace lp
