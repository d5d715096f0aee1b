#pragma once
// The message selector's list: one line per message, in file order, with a
// selection. A line is the sender up to its second blank, " > ", the
// 25-character to field, " : " and the 25-character subject. A packet of
// 100,000 messages names a few thousand people and repeats its subjects,
// so each line is kept as its three parts, every distinct part once: a line
// costs twelve bytes beside the parts it shares, where its text is some
// seventy. Lines of any other shape are kept whole. A line's three parts
// are packed into eight bytes while no part's number needs more than 21
// bits (two million distinct parts); past that every line takes twelve.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

inline constexpr size_t kLineFieldWidth = 25;
// Everything behind the sender: " > ", to, " : ", subject.
inline constexpr size_t kLineTail = 3 + kLineFieldWidth + 3 + kLineFieldWidth;

class MessageLines {
public:
    MessageLines();
    ~MessageLines();
    MessageLines(const MessageLines&) = delete;
    MessageLines& operator=(const MessageLines&) = delete;
    MessageLines(MessageLines&&) noexcept;
    MessageLines& operator=(MessageLines&&) noexcept;

    int Count() const { return static_cast<int>(wide_ ? wideLines_.size() : lines_.size()); }
    // Inserts before the line at index, or appends when index is -1 (or the
    // count); returns where it landed, -1 for an index out of range. A
    // selection at or behind the place moves with its line.
    int Insert(std::string_view line, int index);
    // Appends the line of these parts, as MessageLine makes it. Says which
    // of its to field and subject no line before it had: a text seen again
    // costs whoever collects them nothing.
    struct Fresh {
        bool to = true, subject = true;
    };
    Fresh Append(std::string_view sender, std::string_view to, std::string_view subject);
    void Clear();

    // The whole line; empty for an index out of range.
    std::string Line(int index) const;
    // The same into line, whose buffer a walk over every line can reuse.
    void LineInto(int index, std::string& line) const;
    // The to field and the subject of a line of the selector's shape; empty
    // for an index out of range and for a line of another shape. The view
    // stays valid while the list lives and is not cleared.
    std::string_view ToField(int index) const;
    std::string_view SubjectField(int index) const;

    int GetSelIndex() const { return selection_; }
    // Selects the line at index; -1 (or any index out of range) removes the selection.
    void SetSelIndex(int index);

private:
    struct Parts;
    static constexpr uint32_t kWhole = UINT32_MAX;
    struct Record {
        uint32_t sender;   // a part, or with to == kWhole an index into whole_
        uint32_t to;       // a part, or kWhole
        uint32_t subject;  // a part
    };
    std::string_view PartText(uint32_t part) const;
    Record Make(std::string_view sender, std::string_view to, std::string_view subject);
    uint32_t PartCount() const;
    Record MakeWhole(std::string_view line);
    Record RecordAt(int index) const;
    void Place(int index, const Record& record);
    void Widen();

    std::deque<uint64_t> lines_;     // packed records, while every part fits
    std::deque<Record> wideLines_;   // every record, once one does not
    bool wide_ = false;
    std::unique_ptr<Parts> parts_;
    std::vector<std::string> whole_;
    int selection_ = -1;
};

}  // namespace lp
