#pragma once
// The rows of the Message List window, without the window. In its first
// mode a row is a message of the list the main window's view mode walks
// (every message, the personal ones or those to ALL; the twit filter's
// hidden messages are in none of them), read from the message file only
// when it is drawn: the list keeps numbers a row, never its texts. Rows go
// in file order or sorted by a column, flat or in threads (each reply under
// the message it answers, as state.threads found them), and the row of the
// message on show is found again after every move of the main window.
//
// In its second mode the rows are search results, each naming its message
// file and header offset (the source loaded now or a database), shown flat
// with the line the search found.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/header_reader.h"

namespace lp {

struct AppState;
struct Reading;
enum class ViewMode : uint8_t;

enum class ListColumn { kStatus, kNumber, kDate, kFrom, kTo, kSubject, kConference, kLine };
inline constexpr int kMessageColumns = 7;  // kStatus to kConference
inline constexpr int kResultColumns = 8;   // and kLine
const char* ListColumnTitle(ListColumn column);

// A search result as the list shows it.
struct ListedResult {
    std::string file;    // the full path of the message file holding it
    int64_t offset = 0;  // of its 128-byte header block
    std::string line;    // UTF-8: the first line of the message holding the found text
};

struct ListedText {
    std::string text;  // CP437 bytes, or UTF-8 with utf8
    bool utf8 = false;
};

// One row as drawn: the texts the header panel would show for it.
struct ListedRow {
    // False when the header is no longer where the list was made from it
    // (the file changed or went): the subject then says so, nothing else shows.
    bool readable = false;
    bool isPrivate = false, isRead = false, personal = false, toAll = false;
    std::string number;  // ASCII
    std::string date;    // "MM-DD-YY HH:MM", and the writer's zone where the packet gives it
    ListedText from, to, subject;
    std::string conference;  // CP437: "name - number", or the number alone
    std::string line;        // a result's line, UTF-8
};

// "P" private, "R" read, "Y" to you, "A" to ALL, each in its own place
// (blank when not), so the column reads down like a table.
std::string StatusLetters(const ListedRow& row);
// The same in words, for the column's tip: "Private, Read, to you".
std::string StatusWordsOf(const ListedRow& row);

// A row's place in the thread view.
struct ThreadShape {
    int depth = 0;  // replies above it
    bool hasReplies = false;
    bool collapsed = false;  // its replies are hidden
};

class MessageList {
public:
    // reading: the state the rows are read from, and the road Enter takes
    // to show a message in the main window.
    explicit MessageList(Reading& reading);
    ~MessageList();
    MessageList(const MessageList&) = delete;
    MessageList& operator=(const MessageList&) = delete;

    enum class Mode { kMessages, kResults };
    Mode mode() const { return mode_; }
    int ColumnCount() const { return mode_ == Mode::kResults ? kResultColumns : kMessageColumns; }
    ListColumn ColumnAt(int index) const { return static_cast<ListColumn>(index); }

    // The messages of the view mode's list, taken anew (after a load, a
    // filter, another source). Results give way to them.
    void ShowMessages();
    // Shows these results in place of the messages, flat.
    void ShowResults(std::vector<ListedResult> results);

    // What a move of the main window may have changed: another view mode or
    // source (the rows are made anew), or a message file changed under the
    // rows (they are read again).
    enum class Change { kNone, kRedraw, kRows };
    Change Refresh();
    // A load has filled the lists anew: the rows are made again even when
    // they look alike. Results stay.
    void Reload();

    int RowCount() const { return static_cast<int>(visible_.size()); }
    // The row at a place of the list; valid until the next call. A place out
    // of range reads as a row that cannot be read.
    const ListedRow& Row(int row);
    ThreadShape ShapeOf(int row) const;

    // The thread view (the messages' mode only; results are always flat).
    bool threads() const { return threads_ && mode_ == Mode::kMessages; }
    void SetThreads(bool on);

    // Sorted by a column, or in file order with none; in the thread view
    // the threads go in that order, and the replies under each message.
    void SortBy(std::optional<ListColumn> column, bool descending = false);
    std::optional<ListColumn> sortColumn() const { return sortColumn_; }

    // The keys of the thread view. Each gives the row to select afterwards.
    // Left: a message with replies shown folds them; any other goes to the
    // message it answers. Right: folded replies open; open ones are
    // entered. Expand (+) and Collapse (-) only open or fold; "-" on a
    // message without replies folds the thread it is in.
    int Left(int row);
    int Right(int row);
    int Expand(int row);
    int Collapse(int row);

    // The row of the message on show, opening a folded thread that holds
    // it; -1 when it is not in the list.
    int RowOfMessageOnShow();

    // Enter or a double click: shows the row's message in the main window,
    // as a pick from the message selector does (with its sounds), in the
    // list's view mode; a result row goes to openResult. False when the row
    // is out of date or there is nothing to call.
    bool Activate(int row);
    std::function<void(const ListedResult&)> openResult;

    // A line for the window: what is listed and how many.
    std::string Summary() const;

private:
    struct Made {  // what the message rows were made from
        int viewMode = -1, source = -1;
        std::string path;
        int count = 0, total = 0, hidden = 0;
        std::optional<int64_t> first, last;
        bool operator==(const Made&) const = default;
    };
    Made Current() const;
    int Count() const;
    void Build();
    void BuildParents();
    void Order();
    void Lay();
    std::optional<int64_t> OffsetOf(int item) const;
    // conference: with the conference's name, which a sort by another
    // column has no use for.
    ListedRow ReadItem(int item, bool conference = true);
    void OpenFiles();
    HeaderReader* ReaderFor(const std::string& path);
    void ClearCache();
    int ItemAt(int row) const { return row >= 0 && row < RowCount() ? visible_[static_cast<size_t>(row)] : -1; }
    bool HasReplies(int item) const;

    Reading& reading_;
    AppState& state_;
    Mode mode_ = Mode::kMessages;
    Made made_;
    std::vector<ListedResult> results_;
    HeaderReader source_;
    std::map<std::string, HeaderReader> others_;  // the results' other files

    bool threads_ = true;
    std::optional<ListColumn> sortColumn_;
    bool descending_ = false;
    // Items are places in the view mode's list (or in results_).
    std::vector<int32_t> order_;    // every item, in the sort order
    std::vector<int32_t> parent_;   // the item it answers, -1: none listed
    std::vector<int32_t> replies_;  // each item's replies, in the sort order, at replyStart_
    std::vector<int32_t> replyStart_;
    std::vector<char> collapsed_;
    std::vector<int32_t> visible_;  // the rows: items in the order drawn
    std::vector<uint16_t> depth_;   // of each row, in the thread view
    std::vector<int32_t> rowOf_;    // each item's row, -1: folded away

    struct Cached {
        int32_t item = -1;
        ListedRow row;
    };
    std::vector<Cached> cache_;
    ListedRow outside_;
};

}  // namespace lp
