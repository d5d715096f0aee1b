#include "databases/search.h"

#include <algorithm>

#include "formats/string_list.h"
#include "formats/text.h"
#include "state/app_state.h"
#include "platform/ui.h"

namespace lp {

namespace {

// The loader's line ends in " > ", the 25-character to, " : ", the
// 25-character subject: the subject part is ":", a blank and the subject,
// the to part ">", a blank, the to and a blank.
constexpr size_t kSubjectPart = 27;
constexpr size_t kToPart = 28;

struct LineParts {
    std::string_view from, to, subject;
};

LineParts CutLine(std::string_view line) {
    size_t subjectLength = std::min(kSubjectPart, line.size());
    size_t toLength = std::min(kToPart, line.size() - subjectLength);
    size_t fromLength = line.size() - subjectLength - toLength;
    return {line.substr(0, fromLength), line.substr(fromLength, toLength), line.substr(fromLength + toLength)};
}

bool Contains(std::string_view part, std::string_view text) {
    return !text.empty() && part.find(text) != std::string_view::npos;
}

const std::vector<std::string> kQueryHelp = {
    "SEARCH QUERY lets you search the present",
    "database for any combination of message fields.",
    "You will be shown a list of search results,",
    "which you can view one or all. The list is recallable",
    "at any time without searching again.",
};

const std::vector<std::string> kResultsHelp = {
    "",
    "This dialog shows the results of the last database query.",
    "If it is blank, you need to use the query button first.",
    "To go to a message, click on it and select OK.",
    "",
};

std::string Cut(const std::string& text) { return text.substr(0, kSearchTextLength); }

bool MatchParts(const LineParts& parts, const Settings& settings) {
    const SearchFlags& f = settings.searchFlags;
    struct Test {
        bool on;
        std::string_view part;
        std::string_view text;
    };
    const Test tests[] = {{f.useFrom, parts.from, settings.searchFromText},
                          {f.useTo, parts.to, settings.searchToText},
                          {f.useSubject, parts.subject, settings.searchSubjectText}};
    if (f.matchAll)
        return std::ranges::none_of(tests, [](const Test& t) { return t.on && !Contains(t.part, t.text); });
    return std::ranges::any_of(tests, [](const Test& t) { return t.on && Contains(t.part, t.text); });
}

// The parts of a message with long fields: each long text whole (as CP437)
// between the separators its part of the line has, the line's own part for a
// field that has none.
bool MatchLongFields(std::string_view line, const LongFields& fields, const Settings& settings) {
    LineParts parts = CutLine(line);
    std::string from, to, subject;
    if (!fields.from.empty()) parts.from = from = LongTextAsCp437(fields.from, fields.utf8) + " ";
    if (!fields.to.empty()) parts.to = to = "> " + LongTextAsCp437(fields.to, fields.utf8) + " ";
    if (!fields.subject.empty()) parts.subject = subject = ": " + LongTextAsCp437(fields.subject, fields.utf8);
    return MatchParts(parts, settings);
}

}  // namespace

bool MatchLine(std::string_view line, const Settings& settings) { return MatchParts(CutLine(line), settings); }

std::vector<int32_t> FindMatches(const MessageLines& selector, const Settings& settings) {
    std::vector<int32_t> matches;
    int count = selector.Count();
    std::string line;
    for (int i = 0; i < count; ++i) {
        selector.LineInto(i, line);
        if (MatchLine(line, settings)) matches.push_back(i);
    }
    return matches;
}

void SearchQuerySetup::SetUp() {
    flags_ = settings_.searchFlags;
    const HeaderFields& shown = settings_.header;
    fromText_ = TrimTrailingBlanks(shown.from);
    toText_ = TrimTrailingBlanks(shown.to);
    subjectText_ = TrimTrailingBlanks(shown.subj);
}

void SearchQuerySetup::Help() { ui_.ShowHelpLines(kQueryHelp); }

void SearchQuerySetup::Ok() {
    settings_.searchToText = Cut(toText_);
    settings_.searchFromText = Cut(fromText_);
    settings_.searchSubjectText = Cut(subjectText_);
    settings_.searchFlags = flags_;
}

std::vector<int32_t> FindMatches(const AppState& state) {
    if (state.headersDat.empty() && state.kludgeFields.empty())
        return FindMatches(state.MessageSelector, state.settings);
    std::vector<int32_t> matches;
    const int count = std::min(state.MessageSelector.Count(), state.MessageOffsets.Count());
    std::string line;
    for (int i = 0; i < count; ++i) {
        state.MessageSelector.LineInto(i, line);
        const LongFields fields = state.LongFieldsOf(ParseInt(state.MessageOffsets.At(i)).value);
        const bool hasLong = !fields.to.empty() || !fields.from.empty() || !fields.subject.empty();
        if (hasLong ? MatchLongFields(line, fields, state.settings) : MatchLine(line, state.settings))
            matches.push_back(i);
    }
    return matches;
}

void SearchResults::SetUp() {
    matches_ = FindMatches(state_);
    selected_ = matches_.empty() ? -1 : 0;
}

std::string SearchResults::Line(int row) const {
    if (row < 0 || row >= count()) return {};
    return state_.MessageSelector.Line(MessageIndex(row));
}

void SearchResults::Select(int row) {
    if (row >= 0 && row < count()) selected_ = row;
}

void SearchResults::Help() { ui_.ShowHelpLines(kResultsHelp); }

std::optional<int32_t> SearchResults::TakeChoice() const {
    if (selected_ < 0) return std::nullopt;
    return MessageIndex(selected_);
}

bool TakeSearchResult(AppState& state, int32_t messageIndex) {
    state.MessageSelector.SetSelIndex(messageIndex);
    state.settings.currentPosition = messageIndex + 1;
    state.viewMode = ViewMode::kOther;
    return state.totalCount > 0;
}

}  // namespace lp
