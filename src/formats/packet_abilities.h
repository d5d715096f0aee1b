#pragma once
// What the system that made a packet says it can do beyond the 1990 layout,
// read from the files beside MESSAGES.DAT in WORK (names in any case):
// - HEADERS.DAT: the system writes the long fields there, and takes one in
//   a reply packet;
// - TOREADER.EXT: the door speaks QWKE, so it reads "To:", "From:" and
//   "Subject:" kludge lines at the top of a reply's body;
// - DOOR.ID ("KEYWORD = value" lines, some bare): the door's names and
//   control types; UTF-8 is announced by a control type UTF8 (or UTF-8), or
//   by a key UTF8 that is bare or says yes. MIXEDCASE = YES says names and
//   subjects need not be upper case. ALIAS = name (written by the program
//   when it converts a packet of another format that names one): the user's
//   alias on the system, by which mail is personal as by the user's name.
// Only reading: a damaged or missing file announces nothing.

#include <string>
#include <string_view>
#include <vector>

namespace lp {

struct PacketAbilities {
    bool headersDat = false;
    bool qwke = false;
    bool utf8 = false;
    bool mixedCase = false;
    std::string door, version, system, controlName, alias;  // as DOOR.ID gives them
    std::vector<std::string> controlTypes;           // upper case, in file order

    // A reply may carry To and Subject texts longer than 25 characters.
    bool TakesLongFields() const { return headersDat || qwke; }
};

// The DOOR.ID part, from the file's text.
void ReadDoorId(std::string_view text, PacketAbilities& abilities);

PacketAbilities ReadPacketAbilities(const std::string& workDirectory);

}  // namespace lp
