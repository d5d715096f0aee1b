#pragma once
// Where the program keeps its files (its waves, lp.* files, QWK, REP, WORK,
// OUTBOX and the databases): `--home DIR` on the command line, else the
// directory LARKPOST_HOME names, else Larkpost in the user's home. Never the
// current directory by accident: a launcher starts programs anywhere.

#include <string>
#include <vector>

#include "platform/result.h"

namespace lp {

struct ProgramHome {
    std::string directory;  // absolute, made when it was missing
    // The arguments left once --home and its directory are taken out.
    std::vector<std::string> rest;
    Result usable;  // failure: the text the box shows, nothing else is set
};

// arguments: the command line without the program's name. larkpostHome and
// userHome: the values of LARKPOST_HOME and HOME, null when unset. Makes the
// directory (and its missing parents) and checks that it is a directory
// this process can write.
ProgramHome ChooseProgramHome(const std::vector<std::string>& arguments, const char* larkpostHome,
                              const char* userHome);

}  // namespace lp
