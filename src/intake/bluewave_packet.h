#pragma once
// A Blue Wave mail packet unpacked into a directory: <id>.INF (the system,
// the user, then one record per area), <id>.MIX (per area with mail: how
// many messages and where their headers start), <id>.FTI (a header per
// message) and <id>.DAT (the texts). Each area becomes a conference,
// numbered in the INF's order from 1, and each message one of a converted
// packet; the areas' echotags and flags are kept beside in BWAREAS.TXT, a
// "number<TAB>echotag<TAB>flags" line each, for answering.

#include <string>
#include <string_view>
#include <vector>

#include "intake/converted_packet.h"

namespace lp {

inline constexpr const char* kBlueWaveAreasFile = "BWAREAS.TXT";

// A Blue Wave archive's name: <id>.<weekday's two letters><digit> or
// <id>.<one to three digits>, in any case.
bool IsBlueWavePacketName(std::string_view fileName);

// A directory of unpacked files that holds an .INF and no MESSAGES.DAT.
bool IsUnpackedBlueWavePacket(const std::string& directory);

struct BlueWaveOptions {
    // A soft CR (0x8D) stays in the text, as the letter CP437 draws for it.
    bool keepSoftCr = false;
};

struct BlueWaveReading {
    ConvertedPacket packet;
    // What could not be read, a line each, naming the file and the record.
    std::vector<std::string> problems;
    // False when the packet's INF could not be read: nothing was.
    bool read = false;
};

// name: the archive's root name, which picks the INF when there are more.
BlueWaveReading ReadBlueWavePacket(const std::string& directory, std::string_view name,
                                   const BlueWaveOptions& options = {});

}  // namespace lp
