#pragma once
// Find in Messages: a typed text in the messages of the source loaded now
// and, when asked, of every database (formats/message_search.h for how a
// message is searched). Beside the search the description's window has (its
// From, To and Subject over the message lines), not in its place.

#include <cstdint>
#include <string>
#include <vector>

#include "formats/message_search.h"

namespace lp {

struct AppState;

// Told how far a search has come, in bytes of all the files it reads; a
// false answer stops it there.
class FindProgress {
public:
    virtual ~FindProgress() = default;
    virtual bool Go(int64_t done, int64_t total) = 0;
};

struct FindOutcome {
    std::vector<FoundMessage> found;  // the source's in its list order, then each database's in file order
    // One line per file that could not be read, whole or from a point on;
    // the others are still searched.
    std::vector<std::string> unreadable;
    bool cancelled = false;
};

FindOutcome FindInMessages(const AppState& state, const FindQuery& query, FindProgress* progress = nullptr);

}  // namespace lp
