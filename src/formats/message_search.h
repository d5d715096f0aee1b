#pragma once
// Searching the messages of one message file for a text, as the window
// shows them: the long header fields and the body with its top lines left
// out (formats/text_search.h says what counts as equal).

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/text_search.h"

namespace lp {

class HeadersDat;
struct MessageExtras;

// What Find in Messages looks for, and where.
struct FindQuery {
    std::string text;  // UTF-8, as typed
    bool matchCase = false;
    bool wholeWords = false;
    bool everyDatabase = false;  // beside the source loaded now
};

// Where the text stands first in one message: in the shown body on line
// `line`, characters [column, column + length), or else in a header field
// (line -1: from, to, subject, in that order).
struct MessageHit {
    int line = -1;
    int column = 0, length = 0;
    std::string text;  // that line or field as shown, in the message's charset
    bool utf8 = false;
};

// The first hit in a message; body: the bytes behind its header.
std::optional<MessageHit> FindInMessage(const TextSearch& search, const MessageExtras& extras, std::string_view body);

struct FoundMessage {
    std::string file;      // the message file that holds it
    std::string database;  // its database's name; empty for the source loaded now
    int64_t offset = 0;    // of its header block
    MessageHit hit;
    // hit.text as UTF-8.
    std::string Line() const;
};

// Shared by the threads of a search: how many bytes of messages they have
// searched, and whether they are to stop.
struct FindTally {
    std::atomic<int64_t> bytes{0};
    std::atomic<bool> stop{false};
};

struct SearchedFile {
    std::string file, database;  // what each FoundMessage names
    const HeadersDat& headers;
    bool announcesUtf8;
};

// The messages of the message file at offsets (in that order), searched on
// a few threads at once, each reading the file itself; the found ones in
// the order of offsets. Nothing (not even an empty list) when the file
// cannot be read; an empty list as well when the tally says stop.
std::optional<std::vector<FoundMessage>> SearchMessageFile(const SearchedFile& searched,
                                                           const std::vector<int64_t>& offsets,
                                                           const TextSearch& search, FindTally& tally);

}  // namespace lp
