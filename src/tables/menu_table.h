#pragma once
// The main window's menu bar (MENU_1), its accelerators (ACCELERATORS_1) and
// its picture buttons, as plain data. The window builds its widgets from
// these tables, so a menu text or a key lives in exactly one place.

#include <span>
#include <string_view>

namespace lp {

// One entry of a drop-down menu. A separator has id 0 and no text.
struct MenuItem {
    int id = 0;
    // The text as shown, '&' before the mnemonic; the blanks and "^N" after
    // some names are part of the text: they line the key hints up.
    std::string_view text;
    // Shown but never enabled; no handler exists for it.
    bool grayed = false;

    constexpr bool IsSeparator() const { return id == 0; }
};

struct Menu {
    std::string_view title;  // with '&', e.g. "&File"
    std::span<const MenuItem> items;
    // Help sits apart at the right end of the menu bar.
    bool rightEnd = false;
};

struct Accelerator {
    // Portable key name: "Ctrl+T", "F2".
    std::string_view key;
    int command;
    // A key users of today's desktops try first, added beside the program's
    // own: no menu text hints at it, and it takes no key of the program's.
    bool added = false;
};

struct PictureButton {
    int id;  // control id, 501 to 513 and 580 to 582
    // The menu command the button runs; 0 when only the button has that
    // handler (delete, grab tagline, and exit, which asks before leaving
    // where "E&xit" does not).
    int command;
    // The buttons carry no captions; this names the picture for the pointer.
    std::string_view tooltip;
    // File name in the icon resources, e.g. "button-501.svg".
    std::string_view icon;
};

// The menu bar, left to right.
std::span<const Menu> MainMenu();
// The item with this command id, or nullptr.
const MenuItem* FindMenuItem(int id);

std::span<const Accelerator> MainAccelerators();

// The button bar from top to bottom, then the three small view buttons
// (580 Personal, 581 All, 582 Other) below it.
std::span<const PictureButton> MainButtons();
// The button with this control id, or nullptr.
const PictureButton* FindButton(int id);

}  // namespace lp
