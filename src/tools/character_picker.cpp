#include "tools/character_picker.h"

#include "platform/edit_box.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "tables/sound_events.h"

namespace lp {

GridPoint GlyphPoint(int code) {
    return {(code % kGridColumns) * kGridCell + kGlyphInset, (code / kGridColumns) * kGridCell + kGlyphInset};
}

std::optional<int> CodeAt(int x, int y) {
    // Counted without sign: a click left of or above the first cell is far
    // beyond the last one.
    const unsigned column = (static_cast<unsigned>(x) - kGlyphInset) / kGridCell;
    const unsigned row = (static_cast<unsigned>(y) - kGlyphInset) / kGridCell;
    if (column >= kGridColumns || row >= kGridRows) return std::nullopt;
    const int code = static_cast<int>(row * kGridColumns + column);
    if (code > 255) return std::nullopt;
    return code;
}

CharacterPicker::CharacterPicker(EditBox& edit, Ui& ui, Sound& sound) : edit_(edit), ui_(ui), sound_(sound) {}

void CharacterPicker::SetUp() {
    sound_.Play(sound::kCharacterPicker);
    picked_.clear();
    Redraw();
}

void CharacterPicker::Pick(int x, int y) {
    if (picked_.size() >= kPickLimit) {
        ui_.MessageBox("Limit is 19 characters.", kCaption, kBoxOk);
        return;
    }
    std::optional<int> code = CodeAt(x, y);
    if (!code) return;
    // 0 ends a text; 10 and 13 would come back out of the box as line breaks.
    if (*code == 0 || *code == 10 || *code == 13) return;
    picked_ += static_cast<char>(*code);
    Redraw();
}

void CharacterPicker::Backup() {
    if (picked_.empty()) {
        ui_.MessageBox("Nothing to delete!", kCaption, kBoxOk);
        return;
    }
    picked_.pop_back();
    Redraw();
}

void CharacterPicker::Clear() {
    picked_.clear();
    Redraw();
}

void CharacterPicker::Help() {
    ui_.ShowHelpLines({
        "This dialog lets insert special characters into your message.",
        "",
        "Click on one or more characters to insert. They are shown",
        "at bottem of dialog.",
        "Click on OK to insert characters into your message at cursor.",
    });
}

void CharacterPicker::Close() {
    if (picked_.empty()) return;
    edit_.ReplaceSelection(std::exchange(picked_, {}));
}

void CharacterPicker::Redraw() {
    if (redraw_) redraw_();
}

}  // namespace lp
