#pragma once
// Which message answers which, built once a load from what the scan read
// anyway: the ids a message carries (HEADERS.DAT's Message-ID and
// In-Reply-To, the @MSGID and @REPLY top lines) and its header's number and
// reference field. A message's parent is the message whose id equals its
// reply id; without one that is here, the message of the same conference
// whose number equals its reference field.
//
// Ids are kept as 64-bit hashes (IdHash): two different ids that hash alike
// are as unlikely as anything a packet can hold. A message never answers
// itself, and a cycle of replies (A answers B answers A) is cut at the
// message that would close it, so walking up a thread always ends.

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "formats/top_lines.h"

namespace lp {

struct ThreadKeys {
    uint64_t id = 0, replyId = 0;
    uint32_t number = 0, reference = 0;  // 0: none
    uint16_t conference = 0;
};

class Threads {
public:
    // In file order; the index is the message's place, the same as in the
    // source's list of every message offset (which the threads do not keep
    // a second copy of: see ThreadPlaceOf in state/app_state.h).
    void Add(const ThreadKeys& keys);
    // Links every message to its parent; the keys are dropped afterwards.
    void Build();
    void Clear();

    int Count() const { return static_cast<int>(numbers_.size()); }
    uint32_t NumberOf(int index) const { return numbers_[static_cast<size_t>(index)]; }
    // The message answered; -1 for none.
    int Parent(int index) const { return parents_.empty() ? -1 : parents_[static_cast<size_t>(index)]; }
    // The replies to it, in file order. Found by a walk over every message,
    // which costs about a millisecond a million: asked once a command, not
    // worth four bytes a message kept for it.
    std::vector<int32_t> Replies(int index) const;
    // Some message carried an id: the system speaks QWKnet ids.
    bool anyIds() const { return anyIds_; }

private:
    // What a message says of its place in a thread, until Build: its
    // conference and reference field for every message, its ids only for
    // a message that carries one.
    struct IdKeys {
        int32_t index;
        uint64_t id, replyId;
    };
    struct Reference {
        int32_t index;
        uint32_t number;
    };
    struct Pending {
        std::deque<uint16_t> conferences;
        std::vector<Reference> references;
        std::vector<IdKeys> ids;
    };
    void FindParents();
    void CutCycles();

    // What grows a message at a time while the scan runs is kept in pieces,
    // so that growing never copies the whole: a vector's doubling would hold
    // the old and the new at once.
    std::deque<uint32_t> numbers_;
    std::vector<int32_t> parents_;  // empty while no message answers another
    Pending pending_;
    bool anyIds_ = false;
};

}  // namespace lp
