#include "platform/text_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace lp {

namespace {

// Port text in memory form: each CR LF becomes one '\n', and the places
// of those breaks are noted (a lone CR or LF stays the byte it is).
std::string OneBreakCharacter(std::string_view text, std::vector<int>& breaks) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            breaks.push_back(static_cast<int>(out.size()));
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

int TextBuffer::LineCount() const { return static_cast<int>(lineStarts_.size()); }

int TextBuffer::LineStart(int line) const {
    if (line < 0 || line >= LineCount()) return -1;
    return lineStarts_[static_cast<size_t>(line)];
}

int TextBuffer::LineLength(int line) const {
    if (line < 0 || line >= LineCount()) return 0;
    int end = line + 1 < LineCount() ? lineStarts_[static_cast<size_t>(line) + 1] - 1 : TextLength();
    return end - lineStarts_[static_cast<size_t>(line)];
}

std::string TextBuffer::LineText(int line) const {
    if (line < 0 || line >= LineCount()) return {};
    return text_.substr(static_cast<size_t>(LineStart(line)), static_cast<size_t>(LineLength(line)));
}

int TextBuffer::LineOfPosition(int pos) const {
    auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), Clamp(pos));
    return static_cast<int>(after - lineStarts_.begin()) - 1;
}

int TextBuffer::TextLength() const { return static_cast<int>(text_.size()); }

std::string TextBuffer::Text() const { return Exported(0, TextLength()); }

std::string TextBuffer::TextBetween(int from, int to) const {
    return Exported(std::min(Clamp(from), Clamp(to)), std::max(Clamp(from), Clamp(to)));
}

std::string TextBuffer::Exported(int low, int high) const {
    std::string out;
    out.reserve(static_cast<size_t>(high - low) + static_cast<size_t>(high - low) / 32);
    for (int line = LineOfPosition(low); line < LineCount() && LineStart(line) <= high; ++line) {
        const int start = std::max(low, LineStart(line));
        const int breakAt = LineStart(line) + LineLength(line);
        out.append(text_, static_cast<size_t>(start), static_cast<size_t>(std::min(high, breakAt) - start));
        if (line + 1 < LineCount() && breakAt < high) out += "\r\n";
    }
    return out;
}

void TextBuffer::GetSelection(int* start, int* end) const {
    *start = std::min(anchor_, caret_);
    *end = std::max(anchor_, caret_);
}

void TextBuffer::SetSelection(int start, int end) {
    anchor_ = Clamp(start);
    caret_ = Clamp(end);
}

int TextBuffer::CaretPosition() const { return caret_; }

void TextBuffer::ReplaceSelection(std::string_view text) {
    Replace(std::min(anchor_, caret_), std::max(anchor_, caret_), text);
}

void TextBuffer::Append(std::string_view text) { Replace(TextLength(), TextLength(), text); }

void TextBuffer::Clear() {
    bool hadText = !text_.empty();
    text_.clear();
    lineStarts_.assign(1, 0);
    anchor_ = caret_ = 0;
    modified_ = false;
    if (hadText) Changed();
}

void TextBuffer::CutToClipboard() {
    if (anchor_ == caret_) return;
    CopyToClipboard();
    ReplaceSelection({});
}

void TextBuffer::CopyToClipboard() {
    if (anchor_ != caret_) clipboard_ = TextBetween(anchor_, caret_);
}

void TextBuffer::PasteFromClipboard() {
    if (clipboard_.empty()) return;
    int breaks = 0;
    for (size_t at = clipboard_.find("\r\n"); at != std::string::npos; at = clipboard_.find("\r\n", at + 2)) ++breaks;
    const int length = TextLength();
    const int after = length - std::abs(caret_ - anchor_) + static_cast<int>(clipboard_.size()) - breaks;
    if (after > kTypingLimit && after > length) return;
    ReplaceSelection(clipboard_);
}

int TextBuffer::Clamp(int pos) const { return std::clamp(pos, 0, TextLength()); }

void TextBuffer::Replace(int from, int to, std::string_view text) {
    std::vector<int> breaks;
    std::string inserted = OneBreakCharacter(text, breaks);
    int after = from + static_cast<int>(inserted.size());
    if (from == to && inserted.empty()) {
        anchor_ = caret_ = from;
        return;
    }

    // The lines that began behind a removed break go; those behind the
    // replaced range move; each inserted break begins a line.
    auto first = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), from);
    auto last = std::upper_bound(first, lineStarts_.end(), to);
    first = lineStarts_.erase(first, last);
    int shift = static_cast<int>(inserted.size()) - (to - from);
    for (auto it = first; it != lineStarts_.end(); ++it) *it += shift;
    for (int& at : breaks) at += from + 1;
    lineStarts_.insert(first, breaks.begin(), breaks.end());

    text_.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), inserted);
    anchor_ = caret_ = after;
    modified_ = true;
    Changed();
}

void TextBuffer::Changed() {
    // A copy, so a handler that installs another one does not pull the
    // running one from under itself.
    if (auto handler = onChange_) handler();
}

}  // namespace lp
