#pragma once
// A packet handed to the program from outside (named on its command line,
// as the file manager does on a double click): copied into the QWK folder
// under a name of its own, the original left where it is, so it is opened
// as if picked there in the packet manager.

#include <string>

#include "platform/result.h"

namespace lp {

struct AppState;

struct HandedPacket {
    std::string name;  // in the QWK folder, as the packet manager hands names on
    Result taken;      // failure: the text the box shows
};

// A name already in the QWK folder is kept, and the copy takes the next free
// one of the numbered names terminal programs give a second download:
// LARKBBS.QWK, then LARKBBS.QW1 to LARKBBS.QW9. A reply packet (.RE?) is
// refused: it is made here to be uploaded, not read.
HandedPacket TakeHandedPacket(const AppState& state, const std::string& path);

}  // namespace lp
