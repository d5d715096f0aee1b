#include "formats/header_fields.h"

namespace lp {

namespace {

// A text field whole, a zero byte read as a blank.
template <size_t N>
std::string TextField(const char (&field)[N]) {
    std::string text(field, N);
    for (char& c : text)
        if (c == '\0') c = ' ';
    return text;
}

std::string TextField(char field) { return std::string(1, field == '\0' ? ' ' : field); }

// A binary or flag field, up to its first zero byte.
std::string BinaryField(const char* field, size_t width) {
    size_t n = 0;
    while (n < width && field[n] != '\0') ++n;
    return std::string(field, n);
}

}  // namespace

void QuickCopy(const QwkHeader& header, HeaderFields& fields) {
    fields.to = TextField(header.to);
    fields.from = TextField(header.from);
    fields.subj = TextField(header.subj);
    fields.blocks = TextField(header.blocks);
}

void FullCopy(const QwkHeader& header, HeaderFields& fields) {
    fields.status = TextField(header.status);
    fields.num = TextField(header.num);
    fields.date = TextField(header.date);
    fields.time = TextField(header.time);
    fields.password = TextField(header.password);
    fields.ref = TextField(header.ref);
    QuickCopy(header, fields);
    fields.active = BinaryField(&header.active, 1);
    fields.conf = BinaryField(reinterpret_cast<const char*>(header.conf), 2);
    fields.logical = BinaryField(reinterpret_cast<const char*>(header.logical), 2);
    fields.netTag = BinaryField(&header.netTag, 1);
}

}  // namespace lp
