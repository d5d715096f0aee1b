#pragma once
// What control.dat says about the packet, and the reply names derived from it.

#include <string>

namespace lp {

class StringList;

struct PacketInfo {
    // Kept in lp.cfg, in this order.
    std::string bbsName, location, dataNumber, sysopName, packetId, creation, userName;
    std::string messages;     // line 10; after a load, the count loaded
    std::string conferences;  // the decimal text of lastConference
    // Not stored.
    int lastConference = 0;
    std::string bbsId, msgFileName, repFileName, qwkFileName;
};

// bbsId is the text after the first comma of packetId (the whole line when it
// has none); the file names follow from it. With an empty bbsName the names
// keep their previous values.
void DeriveReplyNames(PacketInfo& info);

// Reads control.dat (found without regard to case) in workDir into info and
// the two parallel conference lists. Returns false, changing nothing, when
// there is no control.dat.
bool ReadControlFile(const std::string& workDir, PacketInfo& info, StringList& conferenceNumbers,
                     StringList& conferenceNames);

// The same from the file's bytes.
void ParseControlFile(std::string_view bytes, PacketInfo& info, StringList& conferenceNumbers,
                      StringList& conferenceNames);

// The index, in the two parallel lists, of the conference with exactly this
// number; -1 when the table does not list it.
int ConferenceIndexOf(int conference, const StringList& conferenceNumbers, const StringList& conferenceNames);
// The whole ConferenceNames entry ("name - number") of the conference with
// exactly this number; the number itself when the table does not list it.
std::string ConferenceEntryOf(int conference, const StringList& conferenceNumbers,
                              const StringList& conferenceNames);
// The same cut to 25 characters, as the header panel and the runs show it.
std::string ConferenceNameOf(int conference, const StringList& conferenceNumbers,
                             const StringList& conferenceNames);

}  // namespace lp
