#include "tables/menu_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace lp {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

const fs::path kIcons = fs::path(LARKPOST_SOURCE_DIR) / "resources" / "icons";

std::map<int, int> MenuIdCounts() {
    std::map<int, int> counts;
    for (const Menu& menu : MainMenu())
        for (const MenuItem& item : menu.items)
            if (!item.IsSeparator()) ++counts[item.id];
    return counts;
}

TEST(MainMenu, TitlesInOrderWithHelpAtTheRightEnd) {
    std::vector<std::string_view> titles, rightEnd;
    for (const Menu& menu : MainMenu()) {
        titles.push_back(menu.title);
        if (menu.rightEnd) rightEnd.push_back(menu.title);
    }
    EXPECT_THAT(titles, ElementsAre("&File", "&Edit", "&View", "&Messages", "&Conferences", "&Database",
                                    "&Setup", "&Run", "&Help"));
    EXPECT_THAT(rightEnd, ElementsAre("&Help"));
}

// The triggers of the command table are written out here on their own, so
// that a command dropped from or doubled in the menu shows up.
TEST(MainMenu, EveryCommandOnceAndOnlyUndoAndForwardWithout) {
    const int commands[] = {101, 106, 102, 103, 104, 105, 204, 205, 206, 207, 252, 257, 254, 255, 253, 250,
                            261, 251, 256, 258, 259, 260, 401, 402, 403, 404, 405, 407, 415, 416, 413, 408,
                            409, 410, 411, 417, 418, 414, 412, 504, 604, 501, 505, 601, 605, 701, 702, 703,
                            704, 705, 706, 707, 801, 802, 803, 804, 805, 806, 807, 810, 811, 901, 903, 902};
    const std::map<int, int> counts = MenuIdCounts();
    for (int id : commands) EXPECT_EQ(counts.count(id) ? counts.at(id) : 0, 1) << id;

    std::vector<int> rest;
    for (const auto& [id, count] : counts)
        if (std::find(std::begin(commands), std::end(commands), id) == std::end(commands)) rest.push_back(id);
    EXPECT_THAT(rest, ElementsAre(203, 406));

    std::vector<int> grayed;
    for (const Menu& menu : MainMenu())
        for (const MenuItem& item : menu.items)
            if (item.grayed) grayed.push_back(item.id);
    EXPECT_THAT(grayed, ElementsAre(203, 406));
}

struct ItemTextCase {
    int id;
    const char* text;
};

void PrintTo(const ItemTextCase& c, std::ostream* out) { *out << "Item" << c.id; }

class MainMenuItemText : public ::testing::TestWithParam<ItemTextCase> {};

TEST_P(MainMenuItemText, KeepsItsBlanksAndHints) {
    const MenuItem* item = FindMenuItem(GetParam().id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Items, MainMenuItemText,
    ::testing::Values(ItemTextCase{101, "&Open QWK..."}, ItemTextCase{105, "E&xit"},
                      ItemTextCase{207, "Select &All"}, ItemTextCase{251, "C&haracter Picker..."},
                      ItemTextCase{406, "&Foward..."}, ItemTextCase{415, "&New          ^N"},
                      ItemTextCase{416, "&Reply        ^R"}, ItemTextCase{413, "&Send...      ^S"},
                      ItemTextCase{408, "Firs&t          ^T"}, ItemTextCase{409, "Ne&xt          ^K"},
                      ItemTextCase{410, "Pre&vious   ^L"}, ItemTextCase{411, "&Last           ^E"},
                      ItemTextCase{261, "Message &Details...  ^D"}, ItemTextCase{417, "Ans&wered      Alt+Up"},
                      ItemTextCase{418, "Next Repl&y   Alt+Down"},
                      ItemTextCase{504, "L&ist Box..."}, ItemTextCase{811, "User &Editor"},
                      ItemTextCase{902, "&About..."}),
    ::testing::PrintToStringParamName());

TEST(MainMenu, IdsOfNoItemFindNothing) {
    EXPECT_EQ(FindMenuItem(0), nullptr);
    EXPECT_EQ(FindMenuItem(999), nullptr);
}

TEST(MainMenu, SeparatorsOnlyBetweenItems) {
    for (const Menu& menu : MainMenu()) {
        ASSERT_FALSE(menu.items.empty()) << menu.title;
        EXPECT_FALSE(menu.items.front().IsSeparator()) << menu.title;
        EXPECT_FALSE(menu.items.back().IsSeparator()) << menu.title;
        for (size_t i = 1; i < menu.items.size(); ++i)
            EXPECT_FALSE(menu.items[i].IsSeparator() && menu.items[i - 1].IsSeparator()) << menu.title;
    }
}

std::map<std::string_view, int> AcceleratorKeys() {
    std::map<std::string_view, int> keys;
    for (const Accelerator& a : MainAccelerators()) keys.emplace(a.key, a.command);
    return keys;
}

TEST(MainAccelerators, EachKeyOnceRunningAnEnabledCommand) {
    std::map<std::string_view, int> keys;
    for (const Accelerator& a : MainAccelerators()) {
        EXPECT_TRUE(keys.emplace(a.key, a.command).second) << "twice: " << a.key;
        const MenuItem* item = FindMenuItem(a.command);
        ASSERT_NE(item, nullptr) << a.key;
        EXPECT_FALSE(item->grayed) << a.key;
    }
    EXPECT_EQ(keys.size(), 22u);
}

struct KeyCase {
    const char* name;
    const char* key;
    int command;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class MainAcceleratorKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MainAcceleratorKey, RunsItsCommand) {
    std::map<std::string_view, int> keys = AcceleratorKeys();
    EXPECT_EQ(keys[GetParam().key], GetParam().command);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MainAcceleratorKey,
    ::testing::Values(KeyCase{"CtrlT", "Ctrl+T", 408}, KeyCase{"CtrlS", "Ctrl+S", 413},
                      KeyCase{"CtrlR", "Ctrl+R", 416}, KeyCase{"F1", "F1", 901}, KeyCase{"F2", "F2", 101},
                      KeyCase{"F3", "F3", 106}, KeyCase{"F5", "F5", 601}, KeyCase{"F6", "F6", 704},
                      KeyCase{"F9", "F9", 604}, KeyCase{"F10", "F10", 504}, KeyCase{"F11", "F11", 412},
                      KeyCase{"F12", "F12", 250}, KeyCase{"CtrlD", "Ctrl+D", 261},
                      KeyCase{"AltUp", "Alt+Up", 417}, KeyCase{"AltDown", "Alt+Down", 418}),
    ::testing::PrintToStringParamName());

// "^N" at the end of a menu text promises Ctrl+N for that very item, and
// every Ctrl key has its hint.
TEST(MainAccelerators, CtrlKeysMatchTheHintsInTheMenu) {
    std::set<std::pair<std::string, int>> hinted, ctrl;
    for (const Menu& menu : MainMenu())
        for (const MenuItem& item : menu.items) {
            const size_t caret = item.text.rfind('^');
            if (caret != std::string_view::npos && caret + 2 == item.text.size())
                hinted.emplace("Ctrl+" + std::string(1, item.text.back()), item.id);
        }
    for (const Accelerator& a : MainAccelerators())
        if (a.key.starts_with("Ctrl+")) ctrl.emplace(std::string(a.key), a.command);
    EXPECT_EQ(hinted, ctrl);
    EXPECT_EQ(ctrl.size(), 8u);
}

TEST(MainButtons, BarOrderThenTheViewButtons) {
    std::vector<int> ids;
    for (const PictureButton& b : MainButtons()) ids.push_back(b.id);
    EXPECT_THAT(ids, ElementsAre(501, 502, 503, 504, 505, 512, 506, 509, 513, 510, 508, 507, 511, 580, 581, 582));
}

struct ButtonCase {
    int button, command;
};

void PrintTo(const ButtonCase& c, std::ostream* out) { *out << "Button" << c.button; }

class MainButtonCommand : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(MainButtonCommand, RunsTheCommandItShares) {
    const ButtonCase& c = GetParam();
    const PictureButton* button = FindButton(c.button);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->command, c.command);
    if (c.command != 0) {
        EXPECT_NE(FindMenuItem(c.command), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, MainButtonCommand,
    ::testing::Values(ButtonCase{501, 409}, ButtonCase{502, 410}, ButtonCase{503, 416}, ButtonCase{504, 415},
                      ButtonCase{505, 413}, ButtonCase{512, 601}, ButtonCase{513, 404}, ButtonCase{510, 405},
                      ButtonCase{508, 414}, ButtonCase{507, 256}, ButtonCase{580, 401}, ButtonCase{581, 402},
                      ButtonCase{582, 403},
                      // Handlers of their own: delete, grab tagline, exit with its question.
                      ButtonCase{506, 0}, ButtonCase{509, 0}, ButtonCase{511, 0}),
    ::testing::PrintToStringParamName());

TEST(MainButtons, AMenuOnlyCommandHasNoButton) { EXPECT_EQ(FindButton(105), nullptr); }

TEST(MainButtons, EachHasItsOwnTooltipAndPicture) {
    std::set<std::string_view> tooltips, icons;
    for (const PictureButton& b : MainButtons()) {
        EXPECT_FALSE(b.tooltip.empty()) << b.id;
        EXPECT_TRUE(tooltips.insert(b.tooltip).second) << b.id;
        EXPECT_TRUE(icons.insert(b.icon).second) << b.id;
        EXPECT_TRUE(fs::is_regular_file(kIcons / b.icon)) << b.icon;
    }
    EXPECT_EQ(FindButton(511)->tooltip, "Exit");
    EXPECT_EQ(FindButton(580)->tooltip, "Personal mail");
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Just enough XML to catch a broken hand edit: declarations, a doctype and
// comments are skipped, quoted attribute values may hold '>', every element
// must close in order. Returns the root element's name, or "" when the text
// is not well formed this far.
std::string RootElement(const std::string& xml) {
    std::vector<std::string> open;
    std::string root;
    size_t at = 0;
    while ((at = xml.find('<', at)) != std::string::npos) {
        if (xml.compare(at, 4, "<!--") == 0) {
            at = xml.find("-->", at);
            if (at == std::string::npos) return "";
            at += 3;
            continue;
        }
        if (xml.compare(at, 2, "<?") == 0 || xml.compare(at, 2, "<!") == 0) {
            at = xml.find('>', at);
            if (at == std::string::npos) return "";
            ++at;
            continue;
        }
        size_t end = at + 1;
        char quote = 0;
        for (; end < xml.size() && (quote || xml[end] != '>'); ++end) {
            if (quote && xml[end] == quote) quote = 0;
            else if (!quote && (xml[end] == '"' || xml[end] == '\'')) quote = xml[end];
        }
        if (end == xml.size()) return "";
        const std::string tag = xml.substr(at + 1, end - at - 1);
        at = end + 1;
        if (tag.starts_with('/')) {
            if (open.empty() || open.back() != tag.substr(1)) return "";
            open.pop_back();
            continue;
        }
        const std::string name = tag.substr(0, tag.find_first_of(" \t\r\n/"));
        if (name.empty()) return "";
        if (open.empty()) {
            if (!root.empty()) return "";  // a second root
            root = name;
        }
        if (!tag.ends_with('/')) open.push_back(name);
    }
    return open.empty() ? root : "";
}

struct MarkupCase {
    const char* name;
    const char* xml;
    const char* root;
};

void PrintTo(const MarkupCase& c, std::ostream* out) { *out << c.name; }

class RootElementOf : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(RootElementOf, CatchesBrokenMarkup) { EXPECT_EQ(RootElement(GetParam().xml), GetParam().root); }

INSTANTIATE_TEST_SUITE_P(
    Markup, RootElementOf,
    ::testing::Values(
        MarkupCase{"DeclarationCommentAndQuotedAngle",
                   "<?xml version=\"1.0\"?><!-- a <b> --><svg a=\"1>2\"><g><path/></g></svg>", "svg"},
        MarkupCase{"DoctypeIsSkipped", "<!DOCTYPE RCC><RCC><file>a</file></RCC>", "RCC"},
        MarkupCase{"UnclosedElement", "<svg><g></svg>", ""},
        MarkupCase{"CrossedClosingTags", "<svg><path></svg></path>", ""},
        MarkupCase{"SecondRoot", "<svg/><svg/>", ""},
        MarkupCase{"UnclosedQuote", "<svg a=\"1></svg>", ""},
        MarkupCase{"AnyRootName", "<html></html>", "html"}),
    ::testing::PrintToStringParamName());

TEST(Icons, EverySvgIsWellFormedWithAnSvgRoot) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kIcons)) {
        if (entry.path().extension() != ".svg") continue;
        names.push_back(entry.path().filename().string());
        const std::string text = ReadFile(entry.path());
        EXPECT_EQ(RootElement(text), "svg") << names.back();
        EXPECT_NE(text.find("xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos) << names.back();
        EXPECT_NE(text.find("viewBox="), std::string::npos) << names.back();
    }
    EXPECT_THAT(names, ::testing::Contains("larkpost.svg"));
}

// The window loads its pictures from the resource file; a picture missing
// there would leave a button blank.
TEST(Icons, ResourceFileListsEverySvg) {
    const std::string qrc = ReadFile(fs::path(LARKPOST_SOURCE_DIR) / "resources" / "larkpost.qrc");
    ASSERT_FALSE(qrc.empty());
    EXPECT_EQ(RootElement(qrc), "RCC");
    std::vector<std::string> listed, present;
    for (size_t at = 0; (at = qrc.find("<file", at)) != std::string::npos;) {
        const size_t begin = qrc.find('>', at) + 1;
        const size_t end = qrc.find("</file>", begin);
        listed.push_back(qrc.substr(begin, end - begin));
        at = end;
    }
    for (const auto& entry : fs::directory_iterator(kIcons))
        if (entry.path().extension() == ".svg") present.push_back("icons/" + entry.path().filename().string());
    EXPECT_THAT(listed, UnorderedElementsAreArray(present));
}

}  // namespace
}  // namespace lp
