#include "view/thread_navigation.h"

#include <algorithm>

#include "formats/text.h"
#include "platform/ui.h"
#include "state/app_state.h"
#include "view/navigation.h"
#include "view/sync_selectors.h"

namespace lp {

namespace {

void Inform(Ui& ui, const char* text) { ui.MessageBox(text, kCaption, kBoxInformation); }

// The place in the threads of the message on show; -1 when there is none.
int IndexOnShow(const AppState& s) {
    if (!s.messageOnShow) return -1;
    std::optional<int64_t> offset = OffsetAtPosition(s);
    return offset ? ThreadPlaceOf(s, *offset) : -1;
}

// Shows the message at index of the threads: in the list of the view mode
// when it is there, else among every message. False when the twit filter
// hides it.
bool ShowThreadMessage(Reading& r, int index) {
    AppState& s = r.state;
    const std::string offset = DecimalText(ThreadOffsetOf(s, index));
    const OffsetList& list = OffsetsOfViewMode(s);
    for (int i = 0; i < list.Count(); ++i) {
        if (list.At(i) != offset) continue;
        s.settings.currentPosition = i + 1;
        ShowMessage(r);
        return true;
    }
    std::optional<int> at = MessageIndexOfOffset(s, offset);
    if (!at) return false;
    s.viewMode = ViewMode::kOther;
    s.settings.currentPosition = *at + 1;
    ShowMessage(r);
    r.view.CheckViewModeMenu();
    return true;
}

constexpr const char* kHidden = "\r\nThat message is hidden by the twit filter.";

}  // namespace

void ShowAnsweredMessage(Reading& r) {
    AppState& s = r.state;
    const int index = IndexOnShow(s);
    if (index < 0) return Inform(r.ui, "\r\nNo message is on show.");
    const int parent = s.threads.Parent(index);
    if (parent < 0) return Inform(r.ui, "\r\nThis message answers no message here.");
    const int64_t from = ThreadOffsetOf(s, index);
    if (!ShowThreadMessage(r, parent)) return Inform(r.ui, kHidden);
    s.threadAnchor = ThreadOffsetOf(s, parent);
    s.threadLast = from;
}

void ShowNextReply(Reading& r) {
    AppState& s = r.state;
    const int index = IndexOnShow(s);
    if (index < 0) return Inform(r.ui, "\r\nNo message is on show.");
    const std::vector<int32_t> replies = s.threads.Replies(index);
    if (replies.empty()) return Inform(r.ui, "\r\nNo reply to this message is here.");
    const int64_t anchor = ThreadOffsetOf(s, index);
    auto next = replies.begin();
    if (s.threadAnchor == anchor) {
        // Behind the reply shown last from here.
        next = std::find_if(replies.begin(), replies.end(),
                            [&](int32_t reply) { return ThreadOffsetOf(s, reply) > s.threadLast; });
        if (next == replies.end()) return Inform(r.ui, "\r\nNo further reply to this message is here.");
    }
    const int reply = *next;
    if (!ShowThreadMessage(r, reply)) return Inform(r.ui, kHidden);
    s.threadAnchor = anchor;
    s.threadLast = ThreadOffsetOf(s, reply);
}

}  // namespace lp
