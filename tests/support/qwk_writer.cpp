#include "support/qwk_writer.h"

namespace lp::test {

namespace {
constexpr size_t kBlock = 128;
constexpr char kLineEnd = static_cast<char>(0xE3);

std::string BodyText(const TestMessage& message) {
    std::string body;
    for (const auto& line : message.lines) {
        body += line;
        body += kLineEnd;
    }
    if (body.size() % kBlock) body.append(kBlock - body.size() % kBlock, ' ');
    return body;
}
}  // namespace

std::string Field(const std::string& text, size_t width) {
    std::string field = text.substr(0, width);
    field.resize(width, ' ');
    return field;
}

int BlocksOf(const TestMessage& message) {
    return 1 + static_cast<int>(BodyText(message).size() / kBlock);
}

std::string HeaderBlock(const TestMessage& message) {
    std::string h;
    h += message.status;
    h += Field(message.num, 7);
    h += Field(message.date, 8);
    h += Field(message.time, 5);
    h += Field(message.to, 25);
    h += Field(message.from, 25);
    h += Field(message.subj, 25);
    h += Field(message.password, 12);
    h += Field(message.ref, 8);
    h += Field(message.blocksField.value_or(std::to_string(BlocksOf(message))), 6);
    h += static_cast<char>(0xE1);  // active
    h += static_cast<char>(message.conference & 0xFF);
    h += static_cast<char>(message.conference >> 8);
    h += std::string(2, '\0');  // logical
    h += ' ';                   // netTag
    return h;
}

std::string MessageBytes(const TestMessage& message) {
    return HeaderBlock(message) + BodyText(message);
}

std::string Block(char fill) { return std::string(kBlock, fill); }

std::string MessageFile(const std::vector<TestMessage>& messages) {
    std::string file = Field("Produced by the Larkpost test writer", kBlock);
    for (const auto& message : messages) file += MessageBytes(message);
    return file;
}

std::string ControlDat(const TestControl& c) {
    std::vector<std::string> lines = {c.bbsName,  c.location, c.dataNumber, c.sysopName,
                                      c.packetId, c.creation, c.userName,   c.line8,
                                      c.line9,    c.messages};
    lines.push_back(c.lastConferenceLine.value_or(std::to_string(
        static_cast<int>(c.conferences.size()) - 1)));
    for (const auto& [number, name] : c.conferences) {
        lines.push_back(number);
        lines.push_back(name);
    }
    lines.insert(lines.end(), c.trailer.begin(), c.trailer.end());
    std::string text;
    for (const auto& line : lines) text += line + c.lineEnd;
    return text;
}

}  // namespace lp::test
