#pragma once
// The internet address line: some bulletin-board systems hand a message on
// to the internet when its body begins with "@TO: " and the recipient. The
// INTERNET dialog ("Internet Address") settles the address, and the line
// goes in at the top of MessageEdit. Nothing is stored and the header is
// left alone: the send dialog still settles the BBS addressee.

#include <array>
#include <string>
#include <vector>

namespace lp {

struct AppState;
class ComposeDialogs;
class EditBox;

// One row of the dialog: a check box and the edit field beside it.
struct InternetRow {
    std::string text;  // CP437
    bool checked = false;

    bool operator==(const InternetRow&) const = default;
};

// The rows top to bottom: row i is check box 111 + i with edit field 101 + i,
// "TO:" first, then "Subject:", "Newsgroups:", "References:",
// "Followup-To:", "Summary:", "Keywords:" and "Distribution:".
inline constexpr int kInternetRowCount = 8;
using InternetRows = std::array<InternetRow, kInternetRowCount>;
inline constexpr int kInternetToRow = 0;

// The address takes no more than this, so "@TO: " and the address fit in
// the longest line sending keeps whole (kSendLineLimit).
inline constexpr int kInternetAddressLimit = 72;
// The other fields hold a general text.
inline constexpr int kInternetFieldLimit = 255;

// What the dialog opens with, every time: an empty address, "TO:",
// "Subject:" and "Newsgroups:" checked, the rest unchecked, each field with
// its placeholder word.
InternetRows InternetStartRows();

// The five lines of the dialog's Help button.
const std::vector<std::string>& InternetHelpLines();

// What goes in at the top of the box for the rows settled: "@TO: ", the
// address and CR LF when "TO:" is checked, then CR LF in any case. The other
// rows put nothing in. The address is cut to kInternetAddressLimit, and a
// line break inside it (a pasted CR or LF) becomes a blank, so the line
// reaches the gateway whole.
std::string InternetHeaderText(const InternetRows& rows);

// Menu command 407 "&Internet...": runs the dialog and, on OK, puts its text
// in front of the box's text, with the caret behind it. The typing rules
// leave the insertion alone. Cancel changes nothing.
void PlaceInternetHeader(AppState& state, EditBox& edit, ComposeDialogs& dialogs);

}  // namespace lp
