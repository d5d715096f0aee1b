#pragma once
// Picking a message source in DatabaseSelector: the packet (INBOX), the
// outbox (OUTBOX) or a database, loaded and shown.

#include <functional>

namespace lp {

struct AppState;
class EditBox;
class LoadProgress;
class Sound;
class Ui;

// Loads the source the selector's selected entry names; shows its first
// message through showMessage, or says that it has none.
void PickSource(AppState& state, EditBox& edit, Ui& ui, Sound& sound, LoadProgress& progress,
                const std::function<void()>& showMessage);

}  // namespace lp
