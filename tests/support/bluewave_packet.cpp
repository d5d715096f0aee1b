#include "support/bluewave_packet.h"

#include <algorithm>
#include <fstream>
#include <utility>

namespace lp::test {

namespace {

constexpr size_t kInfHeader = 1230, kArea = 80, kMix = 14, kFti = 186;

void U16(std::string& b, size_t at, uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

void S32(std::string& b, size_t at, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

// A text into its field: cut to the field, NUL-padded.
void Text(std::string& b, size_t at, size_t size, const std::string& text) {
    std::copy_n(text.begin(), std::min(text.size(), size), b.begin() + static_cast<std::ptrdiff_t>(at));
}

// A record at its declared size: the original zeroed, the rest 0xEE.
std::string Record(size_t original, uint16_t declared) {
    std::string record(original, '\0');
    if (declared > original) record.append(declared - original, '\xEE');
    return record;
}

}  // namespace

BwTestFiles BlueWaveFiles(const BwTestPacket& p) {
    BwTestFiles files;
    std::string& inf = files.inf = Record(kInfHeader, p.headerLength);
    inf[0] = static_cast<char>(p.version);
    Text(inf, 76, 43, p.loginName);
    Text(inf, 119, 43, p.aliasName);
    Text(inf, 192, 41, p.sysop);
    Text(inf, 235, 65, p.systemName);
    U16(inf, 976, p.headerLength);
    U16(inf, 978, p.areaLength);
    U16(inf, 980, p.mixLength);
    U16(inf, 982, p.ftiLength);
    Text(inf, 987, 9, p.packetId);
    for (const BwTestArea& a : p.areas) {
        std::string r = Record(kArea, p.areaLength);
        Text(r, 0, 6, a.number);
        Text(r, 6, 21, a.echotag);
        Text(r, 27, 50, a.title);
        U16(r, 77, a.flags);
        r[79] = static_cast<char>(a.networkType);
        inf += r;
    }
    for (size_t area = 0; area < p.areas.size(); ++area) {
        std::vector<const BwTestMessage*> inArea;
        for (const BwTestMessage& m : p.messages)
            if (m.area == area) inArea.push_back(&m);
        if (inArea.empty()) continue;
        std::string mix = Record(kMix, p.mixLength);
        Text(mix, 0, 6, p.areas[area].number);
        U16(mix, 6, static_cast<uint16_t>(inArea.size()));
        S32(mix, 10, static_cast<int32_t>(files.fti.size()));
        files.mix += mix;
        for (const BwTestMessage* m : inArea) {
            std::string r = Record(kFti, p.ftiLength);
            Text(r, 0, 36, m->from);
            Text(r, 36, 36, m->to);
            Text(r, 72, 72, m->subject);
            Text(r, 144, 20, m->date);
            U16(r, 164, m->number);
            U16(r, 166, m->replyTo);
            U16(r, 168, m->replyAt);
            S32(r, 170, m->textOffset.value_or(static_cast<int32_t>(files.dat.size())));
            S32(r, 174, m->textLength.value_or(static_cast<int32_t>(m->text.size())));
            U16(r, 178, m->flags);
            files.fti += r;
            files.dat += m->text;
        }
    }
    return files;
}

std::vector<std::string> WriteBlueWavePacket(const std::string& directory, const BwTestPacket& packet) {
    const BwTestFiles files = BlueWaveFiles(packet);
    std::vector<std::string> paths;
    for (const auto& [extension, bytes] : {std::pair<const char*, const std::string*>{".INF", &files.inf},
                                           {".MIX", &files.mix},
                                           {".FTI", &files.fti},
                                           {".DAT", &files.dat}}) {
        const std::string path = directory + "/" + packet.packetId + extension;
        std::ofstream(path, std::ios::binary).write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        paths.push_back(path);
    }
    return paths;
}

}  // namespace lp::test
