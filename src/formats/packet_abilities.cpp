#include "formats/packet_abilities.h"

#include "formats/text.h"
#include "formats/text_lines.h"
#include "platform/dos_pattern.h"
#include "platform/files.h"

namespace lp {

namespace {

// DOOR.ID is a few dozen short lines; anything beyond this is not one.
constexpr int64_t kMaxDoorIdBytes = int64_t{64} * 1024;

bool IsYes(std::string_view value) {
    return value.empty() || EqualsNoCase(value, "yes") || EqualsNoCase(value, "true") || EqualsNoCase(value, "on");
}

bool NamesUtf8(std::string_view word) { return EqualsNoCase(word, "utf8") || EqualsNoCase(word, "utf-8"); }

}  // namespace

void ReadDoorId(std::string_view text, PacketAbilities& abilities) {
    TextFileRules rules;
    rules.maxFile = kMaxDoorIdBytes;
    for (const std::string& raw : TextLines(text, rules)) {
        std::string_view line = BlanksTrimmed(raw);
        size_t equals = line.find('=');
        std::string_view key = BlanksTrimmed(line.substr(0, equals));
        std::string_view value =
            equals == std::string_view::npos ? std::string_view{} : BlanksTrimmed(line.substr(equals + 1));
        if (EqualsNoCase(key, "DOOR"))
            abilities.door = value;
        else if (EqualsNoCase(key, "VERSION"))
            abilities.version = value;
        else if (EqualsNoCase(key, "SYSTEM"))
            abilities.system = value;
        else if (EqualsNoCase(key, "ALIAS"))
            abilities.alias = value;
        else if (EqualsNoCase(key, "CONTROLNAME"))
            abilities.controlName = value;
        else if (EqualsNoCase(key, "MIXEDCASE"))
            abilities.mixedCase = IsYes(value) && !value.empty();
        else if (NamesUtf8(key))
            abilities.utf8 = abilities.utf8 || IsYes(value);
        else if (EqualsNoCase(key, "CONTROLTYPE") && !value.empty()) {
            abilities.controlTypes.push_back(UpperAscii(value));
            abilities.utf8 = abilities.utf8 || NamesUtf8(value);
        }
    }
}

PacketAbilities ReadPacketAbilities(const std::string& workDirectory) {
    PacketAbilities abilities;
    abilities.headersDat = FindFileNoCase(workDirectory, "HEADERS.DAT").has_value();
    abilities.qwke = FindFileNoCase(workDirectory, "TOREADER.EXT").has_value();
    if (auto name = FindFileNoCase(workDirectory, "DOOR.ID")) {
        if (auto text = ReadWholeFile(JoinPath(workDirectory, *name), kMaxDoorIdBytes)) ReadDoorId(*text, abilities);
    }
    return abilities;
}

}  // namespace lp
