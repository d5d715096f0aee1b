#pragma once
// Builds the bytes of QWK message files and control.dat for tests and
// benchmarks: packets, databases and outbox files share one layout (a
// banner block, then messages of a header block and body blocks).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lp::test {

struct TestMessage {
    char status = ' ';
    std::string num = "1";
    std::string date = "07-03-95";
    std::string time = "13:05";
    std::string to = "ALL";
    std::string from = "SYSOP";
    std::string subj = "TEST";
    std::string password;
    std::string ref;
    uint16_t conference = 0;
    std::vector<std::string> lines = {"Hello."};  // body lines, each ended by byte 227
    // The blocks field as written; empty means the true count, left-justified.
    std::optional<std::string> blocksField;
};

// A text field: left-justified, blank-padded to width (longer text is cut).
std::string Field(const std::string& text, size_t width);

// Number of blocks the message takes (header included).
int BlocksOf(const TestMessage& message);
std::string HeaderBlock(const TestMessage& message);
// Header and body blocks, the body padded with blanks to the block boundary.
std::string MessageBytes(const TestMessage& message);
// The banner block followed by the messages.
std::string MessageFile(const std::vector<TestMessage>& messages);
// A 128-byte block of one repeated byte.
std::string Block(char fill);

struct TestControl {
    std::string bbsName = "LARK BBS";
    std::string location = "Springfield";
    std::string dataNumber = "555-1234";
    std::string sysopName = "Sam Sysop";
    std::string packetId = "1234,LARKBBS";
    std::string creation = "07-03-1995,13:05:00";
    std::string userName = "JOHN SMITH";
    std::string line8 = "0";
    std::string line9 = "";
    std::string messages = "0";
    // (number, name) pairs; line 11 says their count minus one unless
    // lastConferenceLine gives it.
    std::vector<std::pair<std::string, std::string>> conferences = {{"0", "Main Board"}};
    std::optional<std::string> lastConferenceLine;
    std::vector<std::string> trailer = {"WELCOME", "NEWS", "GOODBYE"};
    std::string lineEnd = "\r\n";
};

std::string ControlDat(const TestControl& control);

}  // namespace lp::test
