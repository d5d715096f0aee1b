#pragma once
// The dark blue header panel at the top of the client area, as data: the
// rectangle, and every text with its place and colour in drawing order, so
// the widget only paints what this gives it. Also the panel's mouse rule.

#include <string>
#include <vector>

#include "state/palette.h"

namespace lp {

struct AppState;

inline constexpr Rgb kHeaderBlue{0, 0, 128};       // panel fill, outline and text background
inline constexpr Rgb kHeaderLabel{255, 255, 255};
inline constexpr Rgb kHeaderValue{255, 255, 0};
inline constexpr Rgb kHeaderSender{255, 0, 255};
// The panel sits left of the 64-pixel button bar, bar shown or not.
inline constexpr int kHeaderPanelMargin = 64;
inline constexpr int kHeaderPanelBottom = 58;

// The pixels the panel covers, both corners included: the rectangle runs to
// (client width - 64, 58), and its 3-pixel outline, centred on the edge,
// reaches that last column and row.
struct PanelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right < left || bottom < top; }
    bool operator==(const PanelRect&) const = default;
};

// One text drawn with an opaque dark blue background. x and y are client
// pixels of the top-left corner of its first character cell.
struct PanelText {
    int x = 0, y = 0;
    std::string text;  // CP437 bytes, or UTF-8 with utf8
    Rgb color;
    bool utf8 = false;
    bool operator==(const PanelText&) const = default;
};

struct HeaderPanel {
    PanelRect rect;
    // In drawing order: a later text is drawn over an earlier one it reaches.
    std::vector<PanelText> texts;
};

// The panel of the message on show for a client area clientWidth pixels
// wide: the eight labels always, the values only while the source holds
// messages and one of them is on show. Texts are never cut to the panel.
// To, From and Subj show the message's long fields where it has them (UTF-8
// when its texts are); a longer one than the header's 25 characters moves
// the right-hand column (Num, Conf, Ref, Status) right by what it needs.
HeaderPanel HeaderPanelFor(const AppState& state, int clientWidth);

enum class PointerButton { kLeft, kRight, kOther };

enum class HeaderClick {
    kNone,
    kShowEditBox,     // menu command 259
    kShowColorText,   // menu command 258
    kToggleLineMark,  // the body line under the pointer, if there is one
};

// What a button pressed at client row y asks for. The column does not
// matter: with the button bar hidden, a press right of the panel still
// switches the view.
HeaderClick HeaderClickAt(PointerButton button, int y);

}  // namespace lp
