// Feeds arbitrary bytes to the readers of what today's systems add to a
// packet, and checks what every read must give, whatever the bytes.
//
// Input layout. Byte 0, bit 0: 0 reads the rest as HEADERS.DAT; 1 takes the
// next 128 bytes (blank-padded) as a message header and the rest as its body
// for the kludge reader, and the rest again as DOOR.ID.
//
// HEADERS.DAT: the index the loader keeps (HeadersDat) and the one-section
// reader (FindHeaderSection) must tell the same for every header place the
// input names, values stay within their bound, and a second parse is
// the same. Kludges: they take a start of the body that ends with a line
// end, values within their bound, each agreeing with its header copy.
//
// `fuzz_headers --make-seeds=DIR` writes a starting corpus into DIR and exits.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_support.h"

#include "formats/cp437.h"
#include "formats/header_fields.h"
#include "formats/headers_dat.h"
#include "formats/long_fields.h"
#include "formats/packet_abilities.h"
#include "formats/top_lines.h"
#include "formats/text.h"
#include "support/qwke_packet.h"

namespace lp::fuzz {
namespace {

constexpr int kHeadersMode = 0;
constexpr int kKludgeMode = 1;
// Header places checked: the first few, and every number behind a '[' (a
// section name, good or not), up to a bound that keeps runs fast.
constexpr int64_t kFirstPlaces = 32;
constexpr size_t kMaxPlaces = 256;

std::set<int64_t> PlacesNamed(std::string_view text) {
    std::set<int64_t> places;
    for (int64_t k = 1; k <= kFirstPlaces; ++k) places.insert(k * kBlockSize);
    for (size_t at = text.find('['); at != std::string_view::npos && places.size() < kMaxPlaces;
         at = text.find('[', at + 1)) {
        size_t i = at + 1;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        int64_t value = 0;
        int digits = 0;
        for (; i < text.size() && digits < 15 && std::isxdigit(static_cast<unsigned char>(text[i])); ++i, ++digits)
            value = value * 16 +
                    (std::isdigit(static_cast<unsigned char>(text[i])) ? text[i] - '0' : (text[i] | 0x20) - 'a' + 10);
        if (digits > 0) places.insert(value);
    }
    return places;
}

bool IsTrueWord(const std::optional<std::string>& value) {
    if (!value) return false;
    for (const char* word : {"true", "yes", "on", "1"})
        if (EqualsNoCase(*value, word)) return true;
    return false;
}

// What the index must hold for a section, by the rules of headers_dat.h.
std::optional<LongFields> Expected(const std::optional<HeaderSection>& section) {
    if (!section) return std::nullopt;
    LongFields fields;
    fields.utf8 = IsTrueWord(section->Get("Utf8"));
    auto kept = [](const std::optional<std::string>& value) {
        if (!value) return std::string();
        bool ascii =
            std::all_of(value->begin(), value->end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        return ascii && value->size() <= 25 ? std::string() : *value;
    };
    fields.to = kept(section->Get("To"));
    auto sender = section->Get("Sender");
    fields.from = kept(sender ? sender : section->Get("From"));
    fields.subject = kept(section->Get("Subject"));
    if (fields.empty()) return std::nullopt;
    return fields;
}

void CheckValue(const std::string& value, std::string_view what) { Require(value.size() <= kMaxLongField, what); }

void RunHeadersDat(std::string_view text) {
    HeadersDat headers = HeadersDat::Parse(text);
    Require(!headers.refused(), "an input within the bound was refused");
    int found = 0;
    bool anyUtf8 = false;
    for (int64_t place : PlacesNamed(text)) {
        std::optional<HeaderSection> section = FindHeaderSection(text, place);
        if (section) {
            ++found;
            anyUtf8 = anyUtf8 || IsTrueWord(section->Get("Utf8"));
            for (const auto& [key, value] : section->values) CheckValue(value, "a section value is too long");
        }
        std::optional<HeaderSection> again = headers.SectionAt(place);
        Require(again.has_value() == section.has_value(), "a section read again is not the section");
        if (again) Require(again->values == section->values, "a section read again has other keys");
        std::optional<LongFields> held = headers.LongFieldsAt(place);
        std::optional<LongFields> expected = Expected(section);
        Require(held.has_value() == expected.has_value(), "the index and the section reader disagree on a section");
        if (!held) continue;
        Require(held->to == expected->to && held->from == expected->from && held->subject == expected->subject &&
                    held->utf8 == expected->utf8,
                "the index and the section reader disagree on a value");
        for (const std::string* value : {&held->to, &held->from, &held->subject})
            CheckValue(*value, "a long field is too long");
    }
    Require(headers.sections() >= found, "fewer sections counted than found");
    if (headers.sections() == found) Require(headers.anyUtf8() == anyUtf8, "anyUtf8 is wrong");
    for (int64_t place : {int64_t{0}, int64_t{-128}, int64_t{129}})
        Require(!headers.LongFieldsAt(place), "a bad place");

    HeadersDat again = HeadersDat::Parse(text);
    Require(again.sections() == headers.sections() && again.bytesHeld() == headers.bytesHeld(),
            "a second parse differs");
}

void RunKludges(std::string_view rest) {
    std::string headerBytes(rest.substr(0, kBlockSize));
    headerBytes.resize(kBlockSize, ' ');
    std::string_view body = rest.substr(std::min(rest.size(), static_cast<size_t>(kBlockSize)));
    QwkHeader header = HeaderFromBytes(headerBytes);

    for (Charset read : {Charset::kCp437, Charset::kUtf8}) {
        TopLines k = ReadTopLines(body, header, read);
        Require(k.bodyBytes <= body.size(), "the top lines take more than the body");
        Require((k.lineCount == 0) == (k.bodyBytes == 0), "top lines and bytes disagree");
        if (k.bodyBytes > 0) {
            char last = body[k.bodyBytes - 1];
            Require(last == '\xE3' || last == '\r' || last == '\n', "the top lines end inside a line");
        }
        Require(k.lineCount <= 9, "more than eight top lines and a blank line");
        Require(k.lines.size() + 1 >= static_cast<size_t>(k.lineCount), "a top line taken is not listed");
        for (const std::string* value : {&k.fields.to, &k.fields.from, &k.fields.subject, &k.via, &k.msgId,
                                         &k.replyId, &k.zone, &k.replyTo})
            CheckValue(*value, "a top line's value is too long");
        if (read == Charset::kUtf8)
            for (const TopLine& line : k.lines)
                Require(!IsValidUtf8(body) || IsValidUtf8(line.value), "a UTF-8 value was cut inside a character");
        Require(FitsHeader(k.fields, header), "a kludge disagrees with its header copy");
    }
    TopLines k = ReadTopLines(body, header, Charset::kCp437);

    Charset charset = MessageCharset(nullptr, body, true);
    Require(charset == (IsUtf8Body(body) ? Charset::kUtf8 : Charset::kCp437), "the charset is not the body's");
    ShownHeader shown = ResolveHeader(header, nullptr, &k.fields, charset);
    for (const ShownField* field : {&shown.to, &shown.from, &shown.subject})
        Require(!field->utf8 || IsValidUtf8(field->text), "a field shown as UTF-8 is not");

    PacketAbilities abilities;
    ReadDoorId(rest, abilities);
}

}  // namespace

std::map<std::string, std::string> Seeds() {
    std::map<std::string, std::string> seeds;
    test::QwkePacket sample = test::LongFieldsSample();
    const auto& messages = sample.messages;
    // Built by appending: GCC 12 warns falsely on string(1, c) + a temporary.
    auto seedOf = [](int mode, const std::string& bytes) {
        std::string seed(1, static_cast<char>(mode));
        seed += bytes;
        return seed;
    };
    auto headersSeed = [&](const std::string& text) { return seedOf(kHeadersMode, text); };
    seeds["headers-good"] = headersSeed(test::HeadersDatText(messages));
    seeds["headers-lf"] = headersSeed(test::HeadersDatText(messages, "\n"));
    // As today's producer writes them: "Utf8 = " first, "Key: value" after.
    seeds["headers-colons"] = headersSeed(
        "[80]\nUtf8 = true\nMessage-ID: <1.general@LARK>\nWhenWritten:  20261201100000-0500 412c\n"
        "Sender: J\xC3\xBCrgen Gro\xC3\x9F-Sch\xC3\xB6nfeld vom Niederrhein\nSubject: a: b = c  \nConference: 1\n\n"
        "[100]\nUtf8 = false\nIn-Reply-To: <1.general@LARK>\nTo: ALL\n\n");
    const std::pair<const char*, test::HeadersDamage> damages[] = {
        {"not-hex", test::HeadersDamage::kNotHex},        {"shifted", test::HeadersDamage::kShiftedOffsets},
        {"off-block", test::HeadersDamage::kOffBlock},    {"cut-short", test::HeadersDamage::kCutShort},
        {"zero-bytes", test::HeadersDamage::kZeroBytes},  {"no-equals", test::HeadersDamage::kNoEquals},
        {"odd-case", test::HeadersDamage::kOddCase},      {"lf-only", test::HeadersDamage::kLfOnly},
        {"duplicates", test::HeadersDamage::kDuplicates},
    };
    for (const auto& [name, damage] : damages)
        seeds[std::string("headers-") + name] = headersSeed(test::DamagedHeadersDat(messages, damage));
    seeds["headers-long-value"] =
        headersSeed("[80]\r\nUtf8 = true\r\nSubject = " + std::string(1023, 'x') + "\xC3\xA9" + "\r\n");

    auto kludgeSeed = [&](const test::QwkeMessage& m) {
        return seedOf(kKludgeMode, test::MessageBytes(test::Written(m)));
    };
    for (size_t i = 0; i < messages.size(); ++i) {
        test::QwkeMessage m = messages[i];
        m.kludges = true;
        seeds["kludges-" + std::to_string(i)] = kludgeSeed(m);
        m.blankAfterKludges = false;
        seeds["kludges-no-blank-" + std::to_string(i)] = kludgeSeed(m);
    }
    seeds["top-lines-any-order"] = seedOf(
        kKludgeMode, std::string(kBlockSize, ' ') +
                         "@VIA: LARK\n@MSGID: <2@LARK>\nSubject: \xE3\x81\x93\xE3\x82\x93\n@REPLY: <1@LARK>\n@TZ: 412c\n\nHi\n");
    seeds["door-id"] = seedOf(kKludgeMode, std::string(kBlockSize, ' ') + *sample.doorId);
    return seeds;
}

}  // namespace lp::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    lp::fuzz::HandleMakeSeeds("fuzz_headers", *argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) == lp::fuzz::kHeadersMode)
        lp::fuzz::RunHeadersDat(rest);
    else
        lp::fuzz::RunKludges(rest);
    return 0;
}
