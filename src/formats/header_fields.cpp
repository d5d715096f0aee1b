#include "formats/header_fields.h"

#include "formats/text.h"

namespace lp {

namespace {

bool IsWordCharacter(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A text field whole, a zero byte read as a blank. Assigned in place: the
// scan copies four fields per message into the same strings.
template <size_t N>
void CopyText(const char (&field)[N], std::string& text) {
    text.assign(field, N);
    for (char& c : text)
        if (c == '\0') c = ' ';
}

void CopyText(char field, std::string& text) { text.assign(1, field == '\0' ? ' ' : field); }

// A binary or flag field, up to its first zero byte.
std::string BinaryField(const char* field, size_t width) {
    size_t n = 0;
    while (n < width && field[n] != '\0') ++n;
    return std::string(field, n);
}

}  // namespace

void QuickCopy(const QwkHeader& header, HeaderFields& fields) {
    CopyText(header.to, fields.to);
    CopyText(header.from, fields.from);
    CopyText(header.subj, fields.subj);
    CopyText(header.blocks, fields.blocks);
}

void FullCopy(const QwkHeader& header, HeaderFields& fields) {
    CopyText(header.status, fields.status);
    CopyText(header.num, fields.num);
    CopyText(header.date, fields.date);
    CopyText(header.time, fields.time);
    CopyText(header.password, fields.password);
    CopyText(header.ref, fields.ref);
    QuickCopy(header, fields);
    fields.active = BinaryField(&header.active, 1);
    fields.conf = BinaryField(reinterpret_cast<const char*>(header.conf), 2);
    fields.logical = BinaryField(reinterpret_cast<const char*>(header.logical), 2);
    fields.netTag = BinaryField(&header.netTag, 1);
}

bool IsPersonal(std::string_view to, std::string_view userName) {
    std::string_view name = BlanksTrimmed(userName);
    if (name.empty()) return false;
    const unsigned char first = FoldCase(static_cast<unsigned char>(name[0]));
    for (size_t at = 0; at + name.size() <= to.size(); ++at) {
        if (FoldCase(static_cast<unsigned char>(to[at])) != first) continue;
        if (!StartsWithNoCase(to.substr(at), name)) continue;
        bool startsWord = at == 0 || !IsWordCharacter(static_cast<unsigned char>(to[at - 1]));
        size_t end = at + name.size();
        bool endsWord = end == to.size() || !IsWordCharacter(static_cast<unsigned char>(to[end]));
        if (startsWord && endsWord) return true;
    }
    return false;
}

bool IsToAll(std::string_view to) { return EqualsNoCase(BlanksTrimmed(to), "ALL"); }

}  // namespace lp
