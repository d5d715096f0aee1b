#pragma once
// The twit filter behind the loader: lp.twt, the matching rule, and the step
// that leaves the matching messages out of the lists a scan built (and
// brings them back when the filter changes), keeping MessageSelector,
// MessageOffsets, ConferenceSelector and ConferenceStarts in step.

#include <string>
#include <string_view>

#include "platform/result.h"
#include "state/twits.h"

namespace lp {

struct AppState;
class Ui;

inline constexpr const char* kTwitFileName = "lp.twt";
// A twit is a header field or words of one, so it is never longer.
inline constexpr size_t kMaxTwitText = 25;

// Where lp.twt is (found without regard to case), or where it goes.
std::string TwitFilePath(const std::string& programDirectory);
// The file's bytes: the switch line, then one line per twit, CR LF each.
std::string TwitFileBytes(const TwitFilter& filter);
// Reads lp.twt into filter. No file: an empty list, off. A file that cannot
// be read is reported and marked so that nothing rewrites it.
void ReadTwitFile(const std::string& programDirectory, TwitFilter& filter, Ui& ui);
// Writes filter over lp.twt in one piece; refused when it was not read.
[[nodiscard]] Result WriteTwitFile(const std::string& programDirectory, const TwitFilter& filter);

// From and To: the field, trailing blanks trimmed, is the twit's text
// without regard to case. Subject: the subject holds the twit's words, in
// their order, without regard to case.
bool TwitMatches(const Twit& twit, std::string_view from, std::string_view to, std::string_view subject);
bool TwitHides(const TwitFilter& filter, std::string_view from, std::string_view to, std::string_view subject);

// Leaves out of the lists the messages state.twitFilter hides, or puts back
// the scan's lists when it hides nothing; hiddenCount says how many are out
// and totalCount how many are left. The personal and to-ALL lists are the
// caller's (BuildPersonalLists). With the filter off and nothing left out it
// touches nothing.
void ApplyTwitFilter(AppState& state);

}  // namespace lp
