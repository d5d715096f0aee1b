#include "resources/menu_table.h"

#include <algorithm>

namespace lp {
namespace {

constexpr MenuItem kSeparator{};

constexpr MenuItem kFileMenu[] = {
    {101, "&Open QWK..."},
    {106, "&Save REP..."},
    kSeparator,
    {102, "&Import Ascii..."},
    {103, "&Export Ascii..."},
    kSeparator,
    {104, "&Print Buffer..."},
    kSeparator,
    {105, "E&xit"},
};
constexpr MenuItem kEditMenu[] = {
    {203, "&Undo", true},
    {204, "&Cut"},
    {205, "C&opy"},
    {206, "&Paste"},
    {207, "Select &All"},
};
constexpr MenuItem kViewMenu[] = {
    {252, "&Welcome"},
    {253, "&Bulletins..."},
    {257, "&News"},
    {254, "New &Files"},
    {255, "&Goodbye"},
    kSeparator,
    {250, "Packet &Info..."},
    {251, "C&haracter Picker..."},
    {256, "&Phone List..."},
    kSeparator,
    {258, "&Color Text"},
    {259, "&Edit Box"},
    kSeparator,
    {260, "&SlideShow"},
};
constexpr MenuItem kMessagesMenu[] = {
    {401, "&Personal"},
    {402, "&All"},
    {403, "&Other"},
    kSeparator,
    {404, "Search &Query..."},
    {405, "R&esults..."},
    kSeparator,
    {406, "&Foward...", true},
    {407, "&Internet..."},
    kSeparator,
    {415, "&New          ^N"},
    {416, "&Reply        ^R"},
    {413, "&Send...      ^S"},
    kSeparator,
    {408, "Firs&t          ^T"},
    {409, "Ne&xt          ^K"},
    {410, "Pre&vious   ^L"},
    {411, "&Last           ^E"},
    kSeparator,
    {414, "Spell&check"},
    kSeparator,
    {412, "List &Box..."},
};
constexpr MenuItem kConferencesMenu[] = {
    {501, "&Select..."},
    {505, "&Route..."},
    kSeparator,
    {504, "L&ist Box..."},
};
constexpr MenuItem kDatabaseMenu[] = {
    {601, "&Manager..."},
    {605, "&Pack..."},
    kSeparator,
    {604, "L&ist Box..."},
};
constexpr MenuItem kSetupMenu[] = {
    {701, "&Paths..."},
    {702, "&System..."},
    {703, "S&ounds..."},
    {704, "&Taglines..."},
    {705, "T&wits..."},
    {706, "Spe&lling..."},
    {707, "C&olors..."},
};
constexpr MenuItem kRunMenu[] = {
    {801, "Ca&lendar"},
    {802, "&File Manager"},
    {803, "&Program Manager"},
    {804, "&Notepad"},
    {805, "&Calculator"},
    {806, "T&ask Manager"},
    {807, "C&ontrol Panel"},
    kSeparator,
    {810, "User &Telecom"},
    {811, "User &Editor"},
};
constexpr MenuItem kHelpMenu[] = {
    {901, "&Index"},
    {903, "&Write Help"},
    kSeparator,
    {902, "&About..."},
};
constexpr Menu kMenus[] = {
    {"&File", kFileMenu},
    {"&Edit", kEditMenu},
    {"&View", kViewMenu},
    {"&Messages", kMessagesMenu},
    {"&Conferences", kConferencesMenu},
    {"&Database", kDatabaseMenu},
    {"&Setup", kSetupMenu},
    {"&Run", kRunMenu},
    {"&Help", kHelpMenu, true},
};

constexpr Accelerator kAccelerators[] = {
    {"Ctrl+T", 408}, {"Ctrl+K", 409}, {"Ctrl+L", 410}, {"Ctrl+E", 411},
    {"Ctrl+S", 413}, {"Ctrl+N", 415}, {"Ctrl+R", 416},
    {"F1", 901},  {"F2", 101},  {"F3", 106},  {"F4", 104},
    {"F5", 601},  {"F6", 704},  {"F7", 706},  {"F8", 702},
    {"F9", 604},  {"F10", 504}, {"F11", 412}, {"F12", 250},
};

constexpr PictureButton kButtons[] = {
    {501, 409, "Next message", "button-501.svg"},
    {502, 410, "Previous message", "button-502.svg"},
    {503, 416, "Reply", "button-503.svg"},
    {504, 415, "New message", "button-504.svg"},
    {505, 413, "Send", "button-505.svg"},
    {512, 601, "Database manager", "button-512.svg"},
    {506, 0, "Delete message", "button-506.svg"},
    {509, 0, "Grab tagline", "button-509.svg"},
    {513, 404, "Search", "button-513.svg"},
    {510, 405, "Search results", "button-510.svg"},
    {508, 414, "Spell check", "button-508.svg"},
    {507, 256, "Phone list", "button-507.svg"},
    {511, 0, "Exit", "button-511.svg"},
    {580, 401, "Personal mail", "button-580.svg"},
    {581, 402, "Mail to ALL", "button-581.svg"},
    {582, 403, "All messages", "button-582.svg"},
};

}  // namespace

std::span<const Menu> MainMenu() { return kMenus; }

const MenuItem* FindMenuItem(int id) {
    if (id == 0) return nullptr;
    for (const Menu& menu : kMenus) {
        auto found = std::ranges::find(menu.items, id, &MenuItem::id);
        if (found != menu.items.end()) return &*found;
    }
    return nullptr;
}

std::span<const Accelerator> MainAccelerators() { return kAccelerators; }

std::span<const PictureButton> MainButtons() { return kButtons; }

const PictureButton* FindButton(int id) {
    auto found = std::ranges::find(kButtons, id, &PictureButton::id);
    return found == std::end(kButtons) ? nullptr : &*found;
}

}  // namespace lp
