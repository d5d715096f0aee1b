// Feeds arbitrary lp.cfg and lp.pth bytes to the settings decoders and to the
// start-up read, and checks: decoding sets every stored field whatever the
// record held before; decoding, encoding and decoding again gives the same
// values; the soundness checks call a record damaged exactly when a path
// field holds a control byte or does not end within its field, and a
// damaged lp.cfg is deleted; no path the program goes on with holds a
// control byte; the reply file names reach into no other directory; and
// what is saved at exit reads back at the next start, the same and without
// a box.
//
// Input layout. Byte 0: bit 0 lp.cfg is there, bit 1 lp.pth is there, bit 2
// lp.cfg keeps the length it has here (otherwise it is padded with zeros or
// cut to kSettingsSize, the one size that is read), bit 3 the names are in
// capitals. Bytes 1-2: the length of lp.pth (little-endian, at most what is
// left), whose bytes follow. The rest is lp.cfg.
//
// `fuzz_settings --make-seeds=DIR` writes a starting corpus into DIR and exits.

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <tuple>

#include "formats/settings.h"
#include "formats/settings_files.h"
#include "fuzz_support.h"
#include "platform/files.h"
#include "support/scripted_ui.h"

namespace lp::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr size_t kHeaderBytes = 3;

struct Input {
    bool hasSettings = false, hasPaths = false, rawLength = false, capitals = false;
    std::string_view paths, settings;
};

Input Split(const uint8_t* data, size_t size) {
    Input input;
    if (size < kHeaderBytes) return input;
    input.hasSettings = data[0] & 1;
    input.hasPaths = data[0] & 2;
    input.rawLength = data[0] & 4;
    input.capitals = data[0] & 8;
    const std::string_view rest(reinterpret_cast<const char*>(data) + kHeaderBytes, size - kHeaderBytes);
    const size_t pathsLength = std::min<size_t>(data[1] | data[2] << 8, rest.size());
    input.paths = rest.substr(0, pathsLength);
    input.settings = rest.substr(pathsLength);
    return input;
}

std::string Sized(std::string_view bytes, int size) {
    std::string image(bytes.substr(0, static_cast<size_t>(size)));
    image.resize(static_cast<size_t>(size), '\0');
    return image;
}

std::array<std::string, kPathCount> PathsOf(const PathSet& p) {
    std::array<std::string, kPathCount> paths;
    for (int i = 0; i < kPathCount; ++i) paths[static_cast<size_t>(i)] = p[i];
    return paths;
}

auto PacketTexts(const PacketInfo& i) {
    return std::tie(i.bbsName, i.location, i.dataNumber, i.sysopName, i.packetId, i.creation, i.userName,
                    i.messages, i.conferences);
}

auto HeaderTexts(const HeaderFields& h) {
    return std::tie(h.status, h.num, h.date, h.time, h.to, h.from, h.subj, h.password, h.ref, h.blocks, h.active,
                    h.conf, h.logical, h.netTag);
}

// Every field lp.cfg stores, so two records compare by what they would write.
bool SameStored(const Settings& a, const Settings& b) {
    auto scalars = [](const Settings& s) {
        return std::tie(s.currentTagline, s.reserved256, s.sourceFileName, s.importPattern, s.reserved330,
                        s.currentPosition, s.windowX, s.windowY, s.windowWidth, s.windowHeight, s.messageSource,
                        s.backgroundColor, s.messageColor, s.quoteColor, s.tagColor, s.leftMargin, s.rightMargin,
                        s.taglineSeparator, s.quoteSeparator, s.tearlineChar, s.buttonBar, s.reserved353,
                        s.colorTextView, s.tagDontChange, s.tagPickSequence, s.tagPickRandom, s.tagGuessBest,
                        s.tagConferenceSpecific, s.spellWhileTyping, s.spellWhenSending, s.autoGrabOff,
                        s.askGrabOff, s.askEraseWorkAtStart, s.askEraseWorkAtExit, s.quoteBox, s.unused367,
                        s.unused1648, s.lastFound, s.searchToText, s.searchFromText, s.searchSubjectText);
    };
    return scalars(a) == scalars(b) && PathsOf(a.paths) == PathsOf(b.paths) &&
           PacketTexts(a.packetInfo) == PacketTexts(b.packetInfo) && HeaderTexts(a.header) == HeaderTexts(b.header);
}

// A record with a byte unlike the start-up values in every stored field, so
// a field that decoding leaves alone shows.
const Settings& Filled() {
    static const Settings filled = [] {
        Settings s;
        DecodeSettings(std::string(kSettingsSize, 'Z'), s);
        return s;
    }();
    return filled;
}

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

bool HasControlByte(std::string_view text) { return std::any_of(text.begin(), text.end(), IsControl); }

// The rule for a record's ten path fields, worked out apart from the code
// under test: each ends within its field and holds no control byte before
// its end.
bool PathFieldsSound(std::string_view image, size_t at) {
    for (int i = 0; i < kPathCount; ++i) {
        const std::string_view field = image.substr(at + static_cast<size_t>(i * kPathFieldWidth), kPathFieldWidth);
        const size_t end = field.find('\0');
        if (end == std::string_view::npos || HasControlByte(field.substr(0, end))) return false;
    }
    return true;
}

void CheckPaths(const PathSet& paths, const char* what) {
    for (int i = 0; i < kPathCount; ++i) {
        Require(paths[i].size() < static_cast<size_t>(kPathFieldWidth), std::string(what) + ": a path longer than its field");
        Require(!HasControlByte(paths[i]), std::string(what) + ": a path holds a control byte");
    }
}

constexpr size_t kPathsInSettings = 368;

void CheckDecoders(const Input& input) {
    const std::string image = Sized(input.settings, kSettingsSize);
    const bool sound = PathFieldsSound(image, kPathsInSettings);
    Require(SettingsPathsAreSound(image) == sound, "SettingsPathsAreSound misjudges the paths of lp.cfg");
    Settings fresh;
    DecodeSettings(image, fresh);
    Settings over = Filled();
    DecodeSettings(image, over);
    Require(SameStored(fresh, over), "decoding lp.cfg leaves a field as it was before");

    const std::string encoded = EncodeSettings(fresh);
    Require(encoded.size() == static_cast<size_t>(kSettingsSize), "lp.cfg encodes to another size");
    Settings again = Filled();
    DecodeSettings(encoded, again);
    Require(SameStored(again, fresh), "lp.cfg decoded, encoded and decoded again differs");
    Require(EncodeSettings(again) == encoded, "lp.cfg encodes differently after a round trip");
    if (sound) {
        CheckPaths(fresh.paths, "lp.cfg");
        Require(SettingsPathsAreSound(encoded), "sound paths of lp.cfg encode to damaged ones");
    }

    const std::string pathImage = Sized(input.paths, kPathSetSize);
    const bool pathsSound = PathFieldsSound(pathImage, 0);
    Require(PathSetIsSound(pathImage) == pathsSound, "PathSetIsSound misjudges lp.pth");
    PathSet paths;
    DecodePathSet(pathImage, paths);
    PathSet pathsOver = Filled().paths;
    DecodePathSet(pathImage, pathsOver);
    Require(PathsOf(paths) == PathsOf(pathsOver), "decoding lp.pth leaves a path as it was before");
    const std::string pathsEncoded = EncodePathSet(paths);
    Require(pathsEncoded.size() == static_cast<size_t>(kPathSetSize), "lp.pth encodes to another size");
    PathSet pathsAgain = Filled().paths;
    DecodePathSet(pathsEncoded, pathsAgain);
    Require(PathsOf(pathsAgain) == PathsOf(paths), "lp.pth decoded, encoded and decoded again differs");
    if (pathsSound) {
        CheckPaths(paths, "lp.pth");
        Require(PathSetIsSound(pathsEncoded), "sound paths of lp.pth encode to damaged ones");
    }
}

// The program directory of this process, emptied before every run.
Sandbox& TheSandbox() {
    static Sandbox sandbox;
    return sandbox;
}

void ClearProgramDirectory() {
    for (const auto& entry : fs::directory_iterator(TheSandbox().root())) fs::remove_all(entry.path());
}

void CheckReplyNames(const PacketInfo& info) {
    for (const std::string* name : {&info.bbsId, &info.msgFileName, &info.repFileName, &info.qwkFileName})
        Require(name->find_first_of(std::string("/\\\0", 3)) == std::string::npos,
                "a reply file name reaches into another directory");
}

void CheckStartUp(const Input& input) {
    ClearProgramDirectory();
    const std::string program = TheSandbox().root();
    const std::string cfgPath = TheSandbox().Path(input.capitals ? "LP.CFG" : "lp.cfg");
    const std::string cfg = input.rawLength ? std::string(input.settings) : Sized(input.settings, kSettingsSize);
    if (input.hasSettings) WriteFile(cfgPath, cfg);
    if (input.hasPaths) WriteFile(TheSandbox().Path(input.capitals ? "LP.PTH" : "lp.pth"), input.paths);

    test::ScriptedUi ui;
    Settings settings;
    LoadSettingsAtStartup(program, 800, 600, settings, ui);
    CheckPaths(settings.paths, "after start-up");
    CheckReplyNames(settings.packetInfo);
    // A file of the wrong size, or of the right size with damaged paths, is
    // no record of ours: it is deleted after one box.
    const bool discarded = input.hasSettings && (cfg.size() != static_cast<size_t>(kSettingsSize) ||
                                                 !PathFieldsSound(cfg, kPathsInSettings));
    if (discarded) Require(!fs::exists(cfgPath), "a damaged lp.cfg is left");
    if (input.hasSettings && !discarded) Require(fs::exists(cfgPath), "a sound lp.cfg is deleted");
    // One box for each file that is not read: the user learns why the
    // start-up values came back.
    const bool pathsUnread = input.hasPaths && (input.paths.size() < static_cast<size_t>(kPathSetSize) ||
                                                !PathFieldsSound(input.paths.substr(0, kPathSetSize), 0));
    Require(ui.boxes.size() == static_cast<size_t>(discarded) + static_cast<size_t>(pathsUnread),
            "a file not read without a box, or a box for a file that was read");

    test::ScriptedUi exitUi;
    Require(SaveSettingsAtExit(program, settings, exitUi), "the settings cannot be saved in the sandbox");
    test::ScriptedUi nextUi;
    Settings next;
    LoadSettingsAtStartup(program, 800, 600, next, nextUi);
    Require(nextUi.boxes.empty(), "what was saved at exit gives a box at the next start");
    Require(SameStored(next, settings), "what was saved at exit reads back differently");
    Require(next.packetInfo.repFileName == settings.packetInfo.repFileName, "the reply names read back differently");
}

void RunOne(const Input& input) {
    CheckDecoders(input);
    CheckStartUp(input);
}

// ---------------------------------------------------------------------------
// The starting corpus.

std::string Encode(int flags, std::string_view paths, std::string_view settings) {
    std::string out;
    out += static_cast<char>(flags);
    out += static_cast<char>(paths.size() & 0xFF);
    out += static_cast<char>(paths.size() >> 8);
    return out + std::string(paths) + std::string(settings);
}

Settings InUse() {
    Settings s;
    SetPathDefaults(s.paths, "/home/sam/Larkpost");
    SetWindowDefaults(s, 1024, 768);
    s.currentTagline = "Seeds grow where the fuzzer goes.";
    s.currentPosition = 42;
    s.messageSource = MessageSource::kDatabase;
    s.sourceFileName = "MY_MAIL.DB";
    s.packetInfo.bbsName = "LARK BBS";
    s.packetInfo.packetId = "0,LARKBBS";
    s.packetInfo.userName = "JOHN SMITH";
    s.header.subj = "Re: modems";
    s.searchSubjectText = "modem";
    return s;
}

// The image with bytes put over it at an offset.
std::string With(std::string image, size_t at, std::string_view bytes) {
    image.replace(at, bytes.size(), bytes);
    return image;
}

}  // namespace

std::map<std::string, std::string> Seeds() {
    constexpr int kBoth = 3, kRawLength = 4, kCapitals = 8;
    const Settings settings = InUse();
    const std::string cfg = EncodeSettings(settings);
    PathSet paths = settings.paths;
    paths.editor = "vi useredit.txt";
    const std::string pth = EncodePathSet(paths);
    const std::string unterminated(kPathFieldWidth, 'P');

    std::map<std::string, std::string> seeds;
    seeds["both"] = Encode(kBoth, pth, cfg);
    seeds["both-capitals"] = Encode(kBoth | kCapitals, pth, cfg);
    seeds["settings-only"] = Encode(1, "", cfg);
    seeds["paths-only"] = Encode(2, pth, "");
    seeds["start-up-values"] = Encode(kBoth, EncodePathSet(Settings{}.paths), EncodeSettings(Settings{}));
    seeds["settings-wrong-size"] = Encode(1 | kRawLength, "", cfg.substr(0, 4096));
    seeds["settings-one-byte-more"] = Encode(1 | kRawLength, "", cfg + "X");
    seeds["paths-too-short"] = Encode(kBoth, pth.substr(0, 700), cfg);
    seeds["paths-longer"] = Encode(kBoth, pth + std::string(300, 'x'), cfg);
    seeds["path-with-cr-lf"] = Encode(kBoth, With(pth, 0, std::string("QW\r\nK\0", 6)), cfg);
    seeds["path-with-tab-in-settings"] = Encode(1, "", With(cfg, kPathsInSettings + 2 * kPathFieldWidth, "WO\tRK"));
    seeds["path-unterminated"] = Encode(kBoth, With(pth, 3 * kPathFieldWidth, unterminated), cfg);
    seeds["path-unterminated-in-settings"] = Encode(1, "", With(cfg, kPathsInSettings + 9 * kPathFieldWidth, unterminated));
    seeds["all-ones"] = Encode(kBoth, std::string(kPathSetSize, '\xFF'), std::string(kSettingsSize, '\xFF'));
    seeds["packet-id-with-slashes"] = [&] {
        Settings s = settings;
        s.packetInfo.packetId = "0,../..\\LARK";
        return Encode(1, "", EncodeSettings(s));
    }();
    return seeds;
}

}  // namespace lp::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    lp::fuzz::HandleMakeSeeds("fuzz_settings", *argc, *argv);
    lp::fuzz::TheSandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lp::fuzz::RunOne(lp::fuzz::Split(data, size));
    return 0;
}
