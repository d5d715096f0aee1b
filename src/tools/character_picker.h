#pragma once
// What the character picker (ASCII, "Character Picker") does: it shows the
// 256 characters of the PC character set in a grid, the user clicks up to
// 19 of them, and however the dialog ends they go into the message at its
// caret, as if typed.

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace lp {

class EditBox;
class Sound;
class Ui;

inline constexpr int kPickLimit = 19;

// The grid: 22 columns and 12 rows of 20-pixel cells, code n in column
// n mod 22 and row n div 22; the last eight cells stay empty.
inline constexpr int kGridColumns = 22, kGridRows = 12, kGridCell = 20;
// Where code n is drawn: (column * 20 + 6, row * 20 + 6) in frame 100,
// which stands at (8, 8) of the dialog. Clicks arrive in the dialog's
// pixels and are counted from (6, 6) there, so each glyph lies 8 pixels
// inside its cell's hit area.
inline constexpr int kGlyphInset = 6;
inline constexpr int kGridFrameLeft = 8, kGridFrameTop = 8;
// The sample line, in the dialog's pixels.
inline constexpr int kSampleLeft = 80, kSampleTop = 290;

struct GridPoint {
    int x = 0, y = 0;
    bool operator==(const GridPoint&) const = default;
};
// Where code (0 to 255) is drawn, in frame 100.
GridPoint GlyphPoint(int code);
// The code a left click at (x, y) of the dialog picks; nothing outside the
// 256 cells.
std::optional<int> CodeAt(int x, int y);

class CharacterPicker {
public:
    CharacterPicker(EditBox& edit, Ui& ui, Sound& sound);

    // Called after every change the sample must show.
    void OnRedraw(std::function<void()> redraw) { redraw_ = std::move(redraw); }

    // The command and the dialog's set-up: plays the command's sound and
    // starts with nothing picked.
    void SetUp();
    // A left click in the dialog.
    void Pick(int x, int y);
    // Buttons 105, 106 and 205.
    void Backup();
    void Clear();
    void Help();
    // However the dialog ends: the picked text replaces the selection of
    // the edit box, as typing would; with nothing picked the box keeps its
    // text and selection. The text is then spent: a second call adds nothing.
    void Close();

    const std::string& pickedText() const { return picked_; }

private:
    void Redraw();

    EditBox& edit_;
    Ui& ui_;
    Sound& sound_;
    std::string picked_;
    std::function<void()> redraw_;
};

}  // namespace lp
