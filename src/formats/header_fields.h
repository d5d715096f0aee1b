#pragma once
// The text copies of the header of the message on show, one per field.

#include <string>
#include <string_view>

#include "formats/qwk_header.h"

namespace lp {

struct HeaderFields {
    std::string status, num, date, time, to, from, subj, password, ref, blocks;
    std::string active, conf, logical, netTag;
};

// Every field. Text fields (status to blocks) are copied whole, a stray zero
// byte read as a blank, so no name or subject comes out empty; the one-byte
// and binary fields (active, conf, logical, netTag) end at a zero byte.
void FullCopy(const QwkHeader& header, HeaderFields& fields);
// Only to, from, subj and blocks, as the scan needs them.
void QuickCopy(const QwkHeader& header, HeaderFields& fields);

// Who a message is for, from its to field. Personal: userName (trimmed)
// occurs in to as whole words, without regard to case ("jdoe" in "John Doe
// <jdoe@bbs.example>", not "BOB" in "BOBBY"). To ALL: to is "ALL", trimmed,
// in any case.
bool IsPersonal(std::string_view to, std::string_view userName);
bool IsToAll(std::string_view to);

}  // namespace lp
