#pragma once
// The twit list: names and subject words whose messages the reader does not
// want to see. Matching messages are left out of the lists a load builds,
// never deleted; the list lives in lp.twt in the program directory.

#include <string>
#include <vector>

namespace lp {

// The letter of each field is the one lp.twt stores.
enum class TwitField : char { kFrom = 'F', kTo = 'T', kSubject = 'S' };

struct Twit {
    TwitField field = TwitField::kFrom;
    std::string text;

    bool operator==(const Twit&) const = default;
};

struct TwitFilter {
    std::vector<Twit> twits;
    // Off until the user switches it on, so a list alone hides nothing.
    bool on = false;
    // lp.twt exists but was not read: rewriting it from this list would lose
    // what it holds.
    bool fileUnread = false;

    bool Hides() const { return on && !twits.empty(); }
};

}  // namespace lp
