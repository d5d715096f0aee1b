#include "support/qwke_packet.h"

#include <cstdio>
#include <fstream>

namespace lp::test {

namespace {

constexpr size_t kCopy = 25;

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Hex(int64_t value, bool upper) {
    char text[24];
    std::snprintf(text, sizeof text, upper ? "%llX" : "%llx", static_cast<unsigned long long>(value));
    return text;
}

struct Section {
    int64_t offset;
    std::vector<std::pair<std::string, std::string>> keys;
};

std::vector<Section> SectionsOf(const std::vector<QwkeMessage>& messages) {
    std::vector<Section> sections;
    std::vector<int64_t> offsets = HeaderOffsets(messages);
    for (size_t i = 0; i < messages.size(); ++i) {
        const QwkeMessage& m = messages[i];
        if (!m.inHeadersDat) continue;
        Section s{offsets[i], {}};
        if (m.utf8) s.keys.emplace_back("Utf8", "true");
        s.keys.emplace_back("To", m.to);
        s.keys.emplace_back("Sender", m.from);
        s.keys.emplace_back("Subject", m.subject);
        s.keys.insert(s.keys.end(), m.moreKeys.begin(), m.moreKeys.end());
        sections.push_back(std::move(s));
    }
    return sections;
}

struct Style {
    std::string lineEnd = "\r\n", equals = " = ";
    bool upperHex = false;
};

std::string SectionLine(int64_t offset, const Style& style) { return "[" + Hex(offset, style.upperHex) + "]"; }

std::string Text(const std::vector<Section>& sections, const Style& style) {
    std::string text;
    for (const Section& s : sections) {
        text += SectionLine(s.offset, style) + style.lineEnd;
        for (const auto& [key, value] : s.keys) text += key + style.equals + value + style.lineEnd;
        text += style.lineEnd;
    }
    return text;
}

}  // namespace

std::string HeaderCopy(const std::string& text, bool utf8) {
    if (text.size() <= kCopy) return text;
    size_t end = kCopy;
    if (utf8)
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

TestMessage Written(const QwkeMessage& m) {
    TestMessage t;
    t.to = HeaderCopy(m.to, m.utf8);
    t.from = HeaderCopy(m.from, m.utf8);
    t.subj = HeaderCopy(m.subject, m.utf8);
    t.conference = m.conference;
    t.lines.clear();
    if (m.kludges) {
        for (const auto& [keyword, value] :
             {std::pair{"To: ", &m.to}, std::pair{"From: ", &m.from}, std::pair{"Subject: ", &m.subject}})
            if (value->size() > kCopy) t.lines.push_back(keyword + *value);
        if (!t.lines.empty() && m.blankAfterKludges) t.lines.emplace_back();
    }
    t.lines.insert(t.lines.end(), m.lines.begin(), m.lines.end());
    return t;
}

std::vector<int64_t> HeaderOffsets(const std::vector<QwkeMessage>& messages) {
    std::vector<int64_t> offsets;
    int64_t at = 128;
    for (const QwkeMessage& m : messages) {
        offsets.push_back(at);
        at += 128 * BlocksOf(Written(m));
    }
    return offsets;
}

std::string SectionName(int64_t offset) { return "[" + Hex(offset, false) + "]"; }

std::string HeadersDatText(const std::vector<QwkeMessage>& messages, const std::string& lineEnd) {
    Style style;
    style.lineEnd = lineEnd;
    return Text(SectionsOf(messages), style);
}

std::string DamagedHeadersDat(const std::vector<QwkeMessage>& messages, HeadersDamage damage) {
    std::vector<Section> sections = SectionsOf(messages);
    Style style;
    std::string text;
    switch (damage) {
        case HeadersDamage::kNotHex:
            for (const Section& s : sections) {
                text += "[zz" + Hex(s.offset, false) + "]\r\n";
                for (const auto& [key, value] : s.keys) text += key + " = " + value + "\r\n";
            }
            return text;
        case HeadersDamage::kShiftedOffsets: {
            std::vector<int64_t> offsets = HeaderOffsets(messages);
            offsets.push_back(offsets.empty() ? 128 : offsets.back() + 128);
            size_t at = 0;
            for (size_t i = 0; i < messages.size(); ++i)
                if (messages[i].inHeadersDat) sections[at++].offset = offsets[i + 1];
            return Text(sections, style);
        }
        case HeadersDamage::kOffBlock:
            for (Section& s : sections) s.offset += 3;
            return Text(sections, style);
        case HeadersDamage::kCutShort: {
            text = Text(sections, style);
            size_t second = sections.size() > 1 ? text.find(SectionLine(sections[1].offset, style)) : 0;
            return text.substr(0, second + 12);
        }
        case HeadersDamage::kZeroBytes:
            for (const Section& s : sections) {
                text += "[" + Hex(s.offset, false) + std::string(1, '\0') + "]\r\n";
                for (const auto& [key, value] : s.keys)
                    text += key + " = " + (key == "To" ? value + std::string(1, '\0') : value) + "\r\n";
            }
            return text;
        case HeadersDamage::kNoEquals:
            for (const Section& s : sections) {
                text += SectionLine(s.offset, style) + "\r\n";
                for (const auto& [key, value] : s.keys) text += key + (key == "To" ? " " : " = ") + value + "\r\n";
            }
            return text;
        case HeadersDamage::kOddCase:
            style.upperHex = true;
            for (Section& s : sections)
                for (auto& [key, value] : s.keys) {
                    if (key == "To")
                        key = "TO";
                    else if (key == "Sender")
                        key = "sender";
                    else if (key == "Subject")
                        key = "SuBjEcT";
                    else if (key == "Utf8")
                        key = "UTF8", value = "TRUE";
                }
            return Text(sections, style);
        case HeadersDamage::kLfOnly:
            style.lineEnd = "\n";
            style.equals = "=";
            return Text(sections, style);
        case HeadersDamage::kDuplicates: {
            text = Text(sections, style);
            for (Section& s : sections)
                for (auto& [key, value] : s.keys) value = "WRONG " + value + " FROM A SECOND SECTION";
            return text + Text(sections, style);
        }
    }
    return text;
}

void WriteQwkePacket(const std::string& directory, const QwkePacket& packet) {
    std::vector<TestMessage> written;
    for (const QwkeMessage& m : packet.messages) written.push_back(Written(m));
    TestControl control = packet.control;
    control.messages = std::to_string(packet.messages.size());
    WriteBytes(directory + "/control.dat", ControlDat(control));
    WriteBytes(directory + "/MESSAGES.DAT", MessageFile(written));
    if (packet.writeHeadersDat)
        WriteBytes(directory + "/HEADERS.DAT", packet.headersDat.value_or(HeadersDatText(packet.messages)));
    if (packet.doorId) WriteBytes(directory + "/DOOR.ID", *packet.doorId);
    if (packet.toReader) WriteBytes(directory + "/TOREADER.EXT", *packet.toReader);
}

QwkePacket LongFieldsSample() {
    QwkePacket packet;
    auto& ms = packet.messages;

    QwkeMessage both;  // long fields in HEADERS.DAT and as kludges
    both.to = "Everybody on the Lark network";
    both.from = "Maximilian Featherstonehaugh";
    both.subject = "Re: Moving the weekly meeting to Thursday evening";
    both.kludges = true;
    both.lines = {"The long fields are in HEADERS.DAT and at the top of this body."};
    both.moreKeys = {{"Message-ID", "<1.general@lark.example>"}, {"WhenWritten", "20240307130500-0500 41a4"}};
    ms.push_back(both);

    QwkeMessage utf8;  // UTF-8 subject and body, short names
    utf8.to = "Zoë";
    utf8.from = "José Núñez";
    utf8.subject = "Crème brûlée für alle – 甘い";
    utf8.utf8 = true;
    utf8.lines = {"Grüße aus Köln — ½ € übrig.", "Zweite Zeile: 日本語."};
    utf8.moreKeys = {{"In-Reply-To", "<1.general@lark.example>"}};
    ms.push_back(utf8);

    QwkeMessage kludgesOnly;  // no section: the kludges carry it
    kludgesOnly.to = "JOHN SMITH";
    kludgesOnly.from = "Bartholomew Quackenbush-Smythe";
    kludgesOnly.subject = "A subject that goes on well past twenty-five";
    kludgesOnly.kludges = true;
    kludgesOnly.inHeadersDat = false;
    kludgesOnly.lines = {"Only kludge lines carry the long fields here."};
    ms.push_back(kludgesOnly);

    QwkeMessage plain;  // what every 1990 packet holds
    plain.to = "ALL";
    plain.from = "SAM SYSOP";
    plain.subject = "Plain";
    plain.inHeadersDat = false;
    plain.lines = {"From: a forwarded letter keeps this line.", "Caf\x82 in CP437."};
    ms.push_back(plain);

    packet.doorId = "DOOR = LarkDoor\r\nVERSION = 3.1\r\nSYSTEM = Lark BBS 3.1\r\nCONTROLNAME = LARK\r\n"
                    "CONTROLTYPE = ADD\r\nCONTROLTYPE = DROP\r\nCONTROLTYPE = UTF8\r\nMIXEDCASE = YES\r\n";
    packet.toReader = "ALIAS Johnny\r\nAREA 0 aA\r\n";
    return packet;
}

}  // namespace lp::test
