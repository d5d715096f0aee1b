#pragma once
// The search over the loaded messages: the query (three texts and six
// switches in Settings), MatchLine over one MessageSelector line, the
// SEARCH dialog's logic (SearchQuerySetup) and the RESULTS dialog's
// (SearchResults). The results are the positions of the matching lines, so
// a list of 100,000 matches copies no text and two equal lines still lead
// to their own messages.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/settings.h"

namespace lp {

struct AppState;
class MessageLines;
class Ui;

inline constexpr int kSearchTextLength = 25;

// Whether a MessageSelector line matches the query in settings. The line is
// cut where the loader joined it (its last 27 characters the subject part,
// the 28 before them the to part, the rest the from part), so a sender that
// holds ">" or ":" moves no cut. A test is a case-sensitive substring search;
// an empty text is never contained. Or: some switched-on test holds. And: no
// switched-on test fails.
bool MatchLine(std::string_view line, const Settings& settings);

// The indexes of the lines of selector that match, in list order.
std::vector<int32_t> FindMatches(const MessageLines& selector, const Settings& settings);
// The same over the loaded messages with the query in state's settings: a
// message with long fields (HEADERS.DAT, kludge lines) is matched on those
// texts whole, each in its part with the separators a line gives it.
std::vector<int32_t> FindMatches(const AppState& state);

// SEARCH ("Search Query"): starts from the message on show and the switches
// last stored; OK stores the texts (each cut to 25 characters) and the
// switches, Cancel stores nothing.
class SearchQuerySetup {
public:
    SearchQuerySetup(Settings& settings, Ui& ui) : settings_(settings), ui_(ui) {}

    void SetUp();
    void SetFlags(const SearchFlags& flags) { flags_ = flags; }
    void SetFromText(std::string text) { fromText_ = std::move(text); }
    void SetToText(std::string text) { toText_ = std::move(text); }
    void SetSubjectText(std::string text) { subjectText_ = std::move(text); }
    void Help();
    void Ok();

    const SearchFlags& flags() const { return flags_; }
    const std::string& fromText() const { return fromText_; }
    const std::string& toText() const { return toText_; }
    const std::string& subjectText() const { return subjectText_; }
    // What box 114 shows; the body is never searched.
    static constexpr const char* kBodyText = "Not yet functional";

private:
    Settings& settings_;
    Ui& ui_;
    SearchFlags flags_;
    std::string fromText_, toText_, subjectText_;
};

// RESULTS ("Search Results"): the stored query run over the MessageSelector
// of the source loaded now.
class SearchResults {
public:
    SearchResults(const AppState& state, Ui& ui) : state_(state), ui_(ui) {}

    // Finds the matches and selects the first.
    void SetUp();
    int count() const { return static_cast<int>(matches_.size()); }
    // The MessageSelector index and the line of result row.
    int32_t MessageIndex(int row) const { return matches_[static_cast<size_t>(row)]; }
    std::string Line(int row) const;
    int selected() const { return selected_; }
    // A row out of range is ignored: a selection of the list is never cleared.
    void Select(int row);
    void Help();
    // OK or a double click: the MessageSelector index of the chosen result,
    // nothing when the list is empty.
    std::optional<int32_t> TakeChoice() const;

private:
    const AppState& state_;
    Ui& ui_;
    std::vector<int32_t> matches_;
    int selected_ = -1;
};

// Makes the result at MessageSelector index the message of the view: the
// selector selects it, currentPosition points at it, the mode is Other.
// True when there are messages to show (totalCount above 0), so the caller
// shows it.
bool TakeSearchResult(AppState& state, int32_t messageIndex);

}  // namespace lp
