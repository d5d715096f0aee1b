#pragma once
// The program's own dialogs that composing runs, as the operations see
// them: the main window gives them the Qt ones, a test its own. Each only
// settles values, so each takes the values it opens with and gives back
// what the user chose, or nothing when he cancelled.

#include <optional>

#include "compose/send.h"

namespace lp {

class ComposeDialogs {
public:
    virtual ~ComposeDialogs() = default;
    // The MESSAGE dialog ("Send Message"), modal; nothing unless it ends
    // with OK.
    virtual std::optional<SendChoice> RunSend(const SendStart& start) = 0;
};

}  // namespace lp
