#pragma once
// The 31 sound events: their numbers, the names the SOUNDS dialog lists and
// the wave files they play by default. The number of an event is its row
// here, which is also where its path and flag stand in lp.snd (2N, 2N + 1).
// The rows are in the order the dialog shows them: the "*" names first,
// then the "+" names, then the rest alphabetically.

#include <array>

namespace lp {

namespace sound {

inline constexpr int kAppError = 0, kMessageFromYou = 1, kMessageToYou = 2, kNewConference = 3, kUserError = 4,
                     kDialButton = 5, kExitButton = 6, kSendButton = 7, kSpellButton = 8, kStealButton = 9,
                     kTrashButton = 10, kBulletins = 11, kCharacterPicker = 12, kColors = 13, kDbManager = 14,
                     kDbQuery = 15, kDbResults = 16, kForward = 17, kInternet = 18, kPack = 19, kPacketInfo = 20,
                     kPaths = 21, kPhoneList = 22, kRoute = 23, kRunApps = 24, kSelectConferences = 25,
                     kSounds = 26, kSystem = 27, kTaglines = 28, kTwits = 29, kWinHelp = 30;

inline constexpr int kEventCount = 31;

struct Event {
    const char* name;         // as the dialog lists it
    const char* defaultFile;  // in the program directory
};

// "Foward" is the name users of the program know the event by.
inline constexpr std::array<Event, kEventCount> kEvents = {{
    {"* App Error", "bigcukoo.wav"},
    {"* Message From You", "himan.wav"},
    {"* Message To You", "redalert.wav"},
    {"* New Conference", "hugearpg.wav"},
    {"* User Error", "bigcukoo.wav"},
    {"+ Dial Button", "thefloyd.wav"},
    {"+ Exit Button", "burbs.wav"},
    {"+ Send Button", "whizz.wav"},
    {"+ Spell Button", "lotlearn.wav"},
    {"+ Steal Button", "whizz.wav"},
    {"+ Trash Button", "mccoy.wav"},
    {"Bulletins", "trekdoor.wav"},
    {"Character Picker", "homes.wav"},
    {"Colors", "nbcolor.wav"},
    {"DB Manager", "fatman2.wav"},
    {"DB Query", "trekdoor.wav"},
    {"DB Results", "you_rang.wav"},
    {"Foward", "redalert.wav"},
    {"Internet", "longorgn.wav"},
    {"Pack", "ohgodamn.wav"},
    {"Packet Info", "hum.wav"},
    {"Paths", "crekydor.wav"},
    {"Phone List", "thefloyd.wav"},
    {"Route", "sob.wav"},
    {"Run Apps", "redalert.wav"},
    {"Select Conferences", "outorder.wav"},
    {"Sounds", "command.wav"},
    {"System", "crekydor.wav"},
    {"Taglines", "whizz.wav"},
    {"Twits", "homes.wav"},
    {"Win Help", "himan.wav"},
}};

}  // namespace sound

}  // namespace lp
