#pragma once
// What the colours dialog (COLORS, "Setup Colors") does: the user picks, for
// each of the four colours of the colour-text view, one of the sixteen
// palette swatches; OK keeps the choice in the settings, Cancel forgets it.
//
// The dialog works on the view's own ViewColors, not on a copy: a pick shows
// at once in any repaint of the main window behind the dialog.

#include <functional>
#include <optional>
#include <utility>

#include "state/palette.h"

namespace lp {

struct Settings;
class Ui;
class Sound;


// Which ViewColors entry a pick changes; radio buttons 108 to 111 choose it.
enum ColorSection : int { kBackgroundSection = 0, kMessageSection = 1, kQuoteSection = 2, kTagsSection = 3 };

// Frame 222 ("Pick Colors") in the dialog's client area. The swatches are
// laid out in the frame's pixels, clicks arrive in the dialog's, and the two
// meet here: the first swatch starts at (136, 32) of the dialog.
inline constexpr int kPickFrameLeft = 134, kPickFrameTop = 12;

// A pixel rectangle whose right and bottom edges lie just outside it, as the
// drawing calls take them.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PixelRect&) const = default;
};

// The swatch of palette colour index (0 to 15) in frame 222: colours 0 to 7
// in the top row, 8 to 15 below. Neighbours share their outline pixel.
PixelRect SwatchRect(int index);

// The cross that marks the current colour: two strokes 4 pixels wide, from
// (x0, y0) to (x1, y1) and from (x0, y1) to (x1, y0), in frame 222.
struct ColorCross {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool white = false;  // black would vanish on the black swatch
    bool operator==(const ColorCross&) const = default;
};
ColorCross CrossOf(int color);

// The palette colour a left click at (x, y) of the dialog's client area
// picks, or nothing. The hit areas are 30 pixels wide and 58 high from
// (136, 32); they run a pixel or two past the drawn swatches, and whatever
// lies left of or above that corner is no swatch either.
std::optional<int> SwatchAt(int x, int y);

class ColorsSetup {
public:
    // colors: the view's working colours, changed by picks and Default.
    ColorsSetup(Settings& settings, ViewColors& colors, Ui& ui, Sound& sound);

    // Called after every change the swatches must show.
    void OnRedraw(std::function<void()> redraw) { redraw_ = std::move(redraw); }

    // The command and the dialog's set-up: plays the command's sound, takes
    // the colours from the settings (whatever an earlier pick left in the
    // view) and starts on the message colour.
    void SetUp();
    void SetSection(int section);
    // A left click in the dialog; true when it picked a colour.
    bool Pick(int x, int y);
    // Button 529.
    void Default();
    // Button 205.
    void Help();
    // Buttons 1 and 2; the dialog ends after either.
    void Ok();
    void Cancel();

    int section() const { return section_; }
    // The colour of the current section, the one the cross marks.
    int current() const;
    const ViewColors& colors() const { return colors_; }

private:
    void Redraw();

    Settings& settings_;
    ViewColors& colors_;
    Ui& ui_;
    Sound& sound_;
    int section_ = kMessageSection;
    std::function<void()> redraw_;
};

}  // namespace lp
