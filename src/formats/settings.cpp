#include "formats/settings.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "platform/files.h"

namespace lp {

namespace {

// lp.cfg is thirty-six 128-byte blocks, an image of the program's global
// data; every offset below is fixed by files already on users' disks.
constexpr int kTaglineAt = 0, kTaglineWidth = 256;
constexpr int kReserved256At = 256;
constexpr int kSourceFileAt = 308, kSourceFileWidth = 16;
constexpr int kImportPatternAt = 324, kImportPatternWidth = 6;
constexpr int kReserved330At = 330;
constexpr int kPositionAt = 332;
constexpr int kWindowAt = 334;  // x, y, width, height, 16 bits each
constexpr int kByteFieldsAt = 342;
constexpr int kPathsAt = 368;
constexpr int kUnused1648At = 1648;
constexpr int kPacketInfoAt = 1728, kPacketTextWidth = 256, kPacketTextCount = 9;
constexpr int kLastFoundAt = 4032;
constexpr int kHeaderAt = 4076, kHeaderTextWidth = 32, kHeaderTextCount = 14;
constexpr int kSearchAt = 4524;
// The subject keeps only its first 20 bytes: the record ends there.
constexpr int kSearchToWidth = 32, kSearchFromWidth = 32, kSearchSubjectWidth = 20;

constexpr std::string PathSet::*kPathFields[kPathCount] = {
    &PathSet::qwkDir,     &PathSet::repDir,      &PathSet::workDir, &PathSet::backupsDir,
    &PathSet::databaseDir, &PathSet::archiver,   &PathSet::unarchiver, &PathSet::terminal,
    &PathSet::editor,     &PathSet::logFile,
};

// The flags and small numbers from 343 on (342 is the source kind), one
// byte each, in file order.
constexpr uint8_t Settings::*kByteFields[] = {
    &Settings::backgroundColor,   &Settings::messageColor,
    &Settings::quoteColor,          &Settings::tagColor,          &Settings::leftMargin,
    &Settings::rightMargin,         &Settings::taglineSeparator,  &Settings::quoteSeparator,
    &Settings::tearlineChar,        &Settings::buttonBar,         &Settings::reserved353,
    &Settings::colorTextView,       &Settings::tagDontChange,     &Settings::tagPickSequence,
    &Settings::tagPickRandom,       &Settings::tagGuessBest,      &Settings::tagConferenceSpecific,
    &Settings::spellWhileTyping,    &Settings::spellWhenSending,  &Settings::autoGrabOff,
    &Settings::askGrabOff,          &Settings::askEraseWorkAtStart, &Settings::askEraseWorkAtExit,
    &Settings::quoteBox,            &Settings::unused367,
};

constexpr std::string PacketInfo::*kPacketTexts[kPacketTextCount] = {
    &PacketInfo::bbsName,  &PacketInfo::location, &PacketInfo::dataNumber,
    &PacketInfo::sysopName, &PacketInfo::packetId, &PacketInfo::creation,
    &PacketInfo::userName, &PacketInfo::messages, &PacketInfo::conferences,
};

constexpr std::string HeaderFields::*kHeaderTexts[kHeaderTextCount] = {
    &HeaderFields::status, &HeaderFields::num,    &HeaderFields::date,     &HeaderFields::time,
    &HeaderFields::to,     &HeaderFields::from,   &HeaderFields::subj,     &HeaderFields::password,
    &HeaderFields::ref,    &HeaderFields::blocks, &HeaderFields::active,   &HeaderFields::conf,
    &HeaderFields::logical, &HeaderFields::netTag,
};

// Each block ends where the next begins, so no byte of the record is left
// out or claimed twice.
static_assert(kReserved256At == kTaglineAt + kTaglineWidth);
static_assert(kSourceFileAt == kReserved256At + std::tuple_size_v<decltype(Settings::reserved256)>);
static_assert(kImportPatternAt == kSourceFileAt + kSourceFileWidth);
static_assert(kReserved330At == kImportPatternAt + kImportPatternWidth);
static_assert(kPositionAt == kReserved330At + std::tuple_size_v<decltype(Settings::reserved330)>);
static_assert(kWindowAt == kPositionAt + 2);
static_assert(kByteFieldsAt == kWindowAt + 4 * 2);
static_assert(kPathsAt == kByteFieldsAt + 1 + std::size(kByteFields));
static_assert(kUnused1648At == kPathsAt + kPathSetSize);
static_assert(kPacketInfoAt == kUnused1648At + std::tuple_size_v<decltype(Settings::unused1648)>);
static_assert(kLastFoundAt == kPacketInfoAt + kPacketTextCount * kPacketTextWidth);
static_assert(kHeaderAt == kLastFoundAt + std::tuple_size_v<decltype(Settings::lastFound)>);
static_assert(kSearchAt == kHeaderAt + kHeaderTextCount * kHeaderTextWidth);
static_assert(kSettingsSize == kSearchAt + kSearchToWidth + kSearchFromWidth + kSearchSubjectWidth);
// lp.pth: ten paths, then zeros up to ten 128-byte blocks.
static_assert(kPathCount * kPathFieldWidth <= kPathSetSize);

// Writes into a zeroed image, so the bytes after each terminator are zeros.
class Encoder {
public:
    explicit Encoder(std::string& image) : image_(image) {}

    // Texts longer than their field are cut to leave room for the
    // terminator; the editors that fill them keep them within it.
    void Text(int at, int width, const std::string& text) {
        size_t length = std::min(text.size(), static_cast<size_t>(width - 1));
        std::copy_n(text.data(), length, image_.begin() + at);
    }
    void Int16(int at, int16_t value) {
        auto bits = static_cast<uint16_t>(value);
        image_[at] = static_cast<char>(bits & 0xFF);
        image_[at + 1] = static_cast<char>(bits >> 8);
    }
    void Int16(int at, int32_t value) {
        Int16(at, static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)));
    }
    void Byte(int at, uint8_t value) { image_[at] = static_cast<char>(value); }
    void Byte(int at, MessageSource value) { Byte(at, static_cast<uint8_t>(value)); }
    template <size_t N>
    void Raw(int at, const std::array<uint8_t, N>& raw) {
        std::copy(raw.begin(), raw.end(), image_.begin() + at);
    }

private:
    std::string& image_;
};

class Decoder {
public:
    explicit Decoder(std::string_view image) : image_(image) {}

    void Text(int at, int width, std::string& text) {
        std::string_view field = image_.substr(at, width - 1);
        text = std::string(field.substr(0, field.find('\0')));
    }
    void Int16(int at, int16_t& value) {
        auto low = static_cast<uint8_t>(image_[at]);
        auto high = static_cast<uint8_t>(image_[at + 1]);
        value = static_cast<int16_t>(static_cast<uint16_t>(low | high << 8));
    }
    void Int16(int at, int32_t& value) {
        int16_t stored = 0;
        Int16(at, stored);
        value = stored;
    }
    void Byte(int at, uint8_t& value) { value = static_cast<uint8_t>(image_[at]); }
    // Any byte is kept as it was stored; a value no kind has reads as a
    // database, as every switch on the kind falls through to it.
    void Byte(int at, MessageSource& value) { value = static_cast<MessageSource>(image_[at]); }
    template <size_t N>
    void Raw(int at, std::array<uint8_t, N>& raw) {
        for (size_t i = 0; i < N; ++i) raw[i] = static_cast<uint8_t>(image_[at + i]);
    }

private:
    std::string_view image_;
};

// One walk over the layout serves both directions (P is PathSet or const
// PathSet, S likewise), so reading and writing cannot drift apart.
template <class P, class Visitor>
void VisitPathSet(P& paths, int at, Visitor& v) {
    for (int i = 0; i < kPathCount; ++i)
        v.Text(at + i * kPathFieldWidth, kPathFieldWidth, paths.*kPathFields[i]);
}

template <class S, class Visitor>
void VisitSettings(S& s, Visitor& v) {
    v.Text(kTaglineAt, kTaglineWidth, s.currentTagline);
    v.Raw(kReserved256At, s.reserved256);
    v.Text(kSourceFileAt, kSourceFileWidth, s.sourceFileName);
    v.Text(kImportPatternAt, kImportPatternWidth, s.importPattern);
    v.Raw(kReserved330At, s.reserved330);
    v.Int16(kPositionAt, s.currentPosition);
    v.Int16(kWindowAt, s.windowX);
    v.Int16(kWindowAt + 2, s.windowY);
    v.Int16(kWindowAt + 4, s.windowWidth);
    v.Int16(kWindowAt + 6, s.windowHeight);
    v.Byte(kByteFieldsAt, s.messageSource);
    for (size_t i = 0; i < std::size(kByteFields); ++i)
        v.Byte(kByteFieldsAt + 1 + static_cast<int>(i), s.*kByteFields[i]);
    VisitPathSet(s.paths, kPathsAt, v);
    v.Raw(kUnused1648At, s.unused1648);
    for (int i = 0; i < kPacketTextCount; ++i)
        v.Text(kPacketInfoAt + i * kPacketTextWidth, kPacketTextWidth, s.packetInfo.*kPacketTexts[i]);
    v.Raw(kLastFoundAt, s.lastFound);
    for (int i = 0; i < kHeaderTextCount; ++i)
        v.Text(kHeaderAt + i * kHeaderTextWidth, kHeaderTextWidth, s.header.*kHeaderTexts[i]);
    v.Text(kSearchAt, kSearchToWidth, s.searchToText);
    v.Text(kSearchAt + kSearchToWidth, kSearchFromWidth, s.searchFromText);
    v.Text(kSearchAt + kSearchToWidth + kSearchFromWidth, kSearchSubjectWidth, s.searchSubjectText);
}

// Default paths are stored relative when the absolute form would not fit in
// a path field, so a deep program directory still gets working defaults.
std::string DefaultBelow(std::string_view programDirectory, const char* name) {
    std::string absolute = JoinPath(programDirectory, name);
    if (absolute.size() <= static_cast<size_t>(kPathFieldWidth - 1)) return absolute;
    return name;
}

bool PathFieldsAreSound(std::string_view bytes, int at) {
    if (bytes.size() < static_cast<size_t>(at) + static_cast<size_t>(kPathCount) * kPathFieldWidth) return false;
    for (int i = 0; i < kPathCount; ++i) {
        std::string_view field =
            bytes.substr(static_cast<size_t>(at) + static_cast<size_t>(i) * kPathFieldWidth, kPathFieldWidth);
        size_t end = field.find('\0');
        if (end == std::string_view::npos) return false;
        for (char c : field.substr(0, end))
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return true;
}

}  // namespace

bool PathSetIsSound(std::string_view bytes) { return PathFieldsAreSound(bytes, 0); }
bool SettingsPathsAreSound(std::string_view bytes) { return PathFieldsAreSound(bytes, kPathsAt); }

std::string& PathSet::operator[](int index) {
    assert(index >= 0 && index < kPathCount);
    return this->*kPathFields[index];
}

const std::string& PathSet::operator[](int index) const {
    assert(index >= 0 && index < kPathCount);
    return this->*kPathFields[index];
}

void SetPathDefaults(PathSet& paths, std::string_view programDirectory) {
    paths.qwkDir = DefaultBelow(programDirectory, "QWK");
    paths.repDir = DefaultBelow(programDirectory, "REP");
    paths.workDir = DefaultBelow(programDirectory, "WORK");
    paths.backupsDir = DefaultBelow(programDirectory, "BACKUPS");
    paths.databaseDir = DefaultBelow(programDirectory, "DATABASE");
    paths.archiver = "PKZIP";
    paths.unarchiver = "PKUNZIP";
    paths.terminal = "TELIX";
    paths.editor = "NOTEPAD useredit.txt";
    paths.logFile = DefaultBelow(programDirectory, "LP.LOG");
}

std::string OutboxDirectory(std::string_view programDirectory) { return JoinPath(programDirectory, "OUTBOX"); }

void SetWindowDefaults(Settings& settings, int screenWidth, int screenHeight) {
    if (screenWidth == 640) {
        settings.windowX = 0;
        settings.windowY = 0;
        settings.windowWidth = 640;
        settings.windowHeight = 480;
        return;
    }
    settings.windowX = 40;
    settings.windowY = static_cast<int16_t>((screenHeight - 520) / 2);
    settings.windowWidth = 720;
    settings.windowHeight = 520;
}

std::string EncodePathSet(const PathSet& paths) {
    std::string image(kPathSetSize, '\0');
    Encoder encoder(image);
    VisitPathSet(paths, 0, encoder);
    return image;
}

void DecodePathSet(std::string_view bytes, PathSet& paths) {
    assert(bytes.size() >= static_cast<size_t>(kPathSetSize));
    // Never read past what the caller holds, even when it broke the contract.
    if (bytes.size() < static_cast<size_t>(kPathSetSize)) return;
    Decoder decoder(bytes);
    VisitPathSet(paths, 0, decoder);
}

std::string EncodeSettings(const Settings& settings) {
    std::string image(kSettingsSize, '\0');
    Encoder encoder(image);
    VisitSettings(settings, encoder);
    return image;
}

void DecodeSettings(std::string_view bytes, Settings& settings) {
    assert(bytes.size() >= static_cast<size_t>(kSettingsSize));
    if (bytes.size() < static_cast<size_t>(kSettingsSize)) return;
    Decoder decoder(bytes);
    VisitSettings(settings, decoder);
}

}  // namespace lp
