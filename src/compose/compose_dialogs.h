#pragma once
// The program's own dialogs that composing runs, as the operations see
// them: the main window gives them the Qt ones, a test its own. Each only
// settles values, so each takes the values it opens with and gives back
// what the user chose, or nothing when he cancelled.

#include <optional>

#include "compose/internet_line.h"
#include "compose/send.h"
#include "compose/tagline_steal.h"

namespace lp {

struct AppState;
struct TaglineState;
class EditBox;
class Sound;

class ComposeDialogs {
public:
    virtual ~ComposeDialogs() = default;
    // Each body stands for the user cancelling at once (nothing chosen,
    // nothing changed), so a test's fake overrides only what it scripts; see
    // view/view_dialogs.h.
    // The MESSAGE dialog ("Send Message"), modal; nothing unless it ends
    // with OK.
    virtual std::optional<SendChoice> RunSend(const SendStart& /*start*/) { return std::nullopt; }
    // The INTERNET dialog ("Internet Address"), modal: the rows as the user
    // left them with OK, nothing after Cancel.
    virtual std::optional<InternetRows> RunInternet(const InternetRows& /*start*/) { return std::nullopt; }
    // The STEALTAG dialog ("Stealing Tagline..."), modal: the tagline and
    // check boxes as the user left them with OK, nothing after Cancel.
    virtual std::optional<StealTagline> RunStealTagline(const StealTagline& /*start*/) { return std::nullopt; }
    // The tagline manager TAGLINES ("Setup Taglines"), modal: it works on
    // lp.tag and, with OK, on the tagline settings; true after OK.
    virtual bool RunTaglineSetup(AppState& /*state*/, TaglineState& /*tags*/, Sound& /*sound*/) { return false; }
    // SPELL ("Setup SpellCheck"), modal, over state.spellGrab: it works on
    // the dictionary and on the edit box's selection.
    virtual void RunSpellSetup(AppState& /*state*/, EditBox& /*edit*/, Sound& /*sound*/) {}
};

}  // namespace lp
