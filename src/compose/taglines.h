#pragma once
// Taglines: the file lp.tag in the program directory (one tagline per line,
// CR LF, no header) and the choice of the tagline the next message carries.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/text_lines.h"
#include "platform/result.h"

namespace lp {

struct AppState;
class Ui;

inline constexpr const char* kTaglineFileName = "lp.tag";
// Lines of lp.tag are read up to this many characters.
inline constexpr int kMaxTaglineLength = 255;

// A number from 1 to count inclusive (count >= 1).
using TaglineRandom = std::function<int(int count)>;

// What the program draws with: a generator seeded from the clock once.
TaglineRandom ClockSeededRandom();

// The run-time values of the choice; not saved.
struct TaglineState {
    // The 1-based line of lp.tag picked last; 0 before the first pick. The
    // tagline manager reuses it as a position in its sorted list.
    int tagIndex = 0;
    // The number of taglines last counted.
    int tagCount = 0;
    TaglineRandom random = ClockSeededRandom();
};

// The nineteen lines lp.tag is created with, CR LF after each.
std::string DefaultTaglineFile();

// The lines of lp.tag's bytes: CR LF, LF or CR end a line, and a break at
// the very end opens no further line; an empty file is one empty line.
std::vector<std::string> TaglineLines(std::string_view bytes);

// Where lp.tag is (found without regard to case), or where it goes.
std::string TaglineFilePath(const std::string& programDirectory);

// The line rules of lp.tag and of the files imported into it: lines of up
// to 255 characters, files read up to 16 MB.
TextFileRules TaglineFileRules();


// Why lp.tag must not be written, or nothing: a read-only file is the
// user's to keep as it is.
std::optional<std::string> TaglineFileLocked(const std::string& path);

// Appends tagline (without line breaks) as a new last line of lp.tag,
// making the file when it is missing. A read-only lp.tag is not touched;
// the failure's message says why.
Result AppendToTaglineFile(const std::string& programDirectory, std::string_view tagline);

// Makes sure lp.tag exists: when it is missing, tells the user and creates
// it with the default taglines. False when there is none afterwards (the
// user has been told why).
bool CheckTaglineFile(const std::string& programDirectory, Ui& ui);

// Chooses the next currentTagline by the mode flags of the settings: Pick in
// Sequence takes the line after tagIndex (after the last, the first again),
// Pick at Random any line; Don't Change and Guess Best Match leave the
// tagline and lp.tag alone. A file that cannot be read keeps the tagline.
void PickTagline(AppState& state, TaglineState& tags, Ui& ui);

}  // namespace lp
