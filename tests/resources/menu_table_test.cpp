#include "resources/menu_table.h"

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
                            251, 256, 258, 259, 260, 401, 402, 403, 404, 405, 407, 415, 416, 413, 408, 409,
                            410, 411, 414, 412, 504, 604, 501, 505, 601, 605, 701, 702, 703, 704, 705, 706,
                            707, 801, 802, 803, 804, 805, 806, 807, 810, 811, 901, 903, 902};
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

TEST(MainMenu, ItemTextsKeepTheirBlanksAndHints) {
    struct Case { int id; const char* text; } cases[] = {
        {101, "&Open QWK..."},
        {105, "E&xit"},
        {207, "Select &All"},
        {251, "C&haracter Picker..."},
        {406, "&Foward..."},
        {415, "&New          ^N"},
        {416, "&Reply        ^R"},
        {413, "&Send...      ^S"},
        {408, "Firs&t          ^T"},
        {409, "Ne&xt          ^K"},
        {410, "Pre&vious   ^L"},
        {411, "&Last           ^E"},
        {504, "L&ist Box..."},
        {811, "User &Editor"},
        {902, "&About..."},
    };
    for (const auto& c : cases) {
        const MenuItem* item = FindMenuItem(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->text, c.text) << c.id;
    }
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

TEST(MainAccelerators, KeysRunTheirCommands) {
    std::map<std::string_view, int> keys;
    for (const Accelerator& a : MainAccelerators()) {
        EXPECT_TRUE(keys.emplace(a.key, a.command).second) << "twice: " << a.key;
        const MenuItem* item = FindMenuItem(a.command);
        ASSERT_NE(item, nullptr) << a.key;
        EXPECT_FALSE(item->grayed) << a.key;
    }
    struct Case { const char* key; int command; } cases[] = {
        {"Ctrl+T", 408}, {"Ctrl+S", 413}, {"Ctrl+R", 416}, {"F1", 901}, {"F2", 101},  {"F3", 106},
        {"F5", 601},     {"F6", 704},     {"F9", 604},     {"F10", 504}, {"F11", 412}, {"F12", 250},
    };
    for (const auto& c : cases) EXPECT_EQ(keys[c.key], c.command) << c.key;
    EXPECT_EQ(keys.size(), 19u);
}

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
    EXPECT_EQ(ctrl.size(), 7u);
}

TEST(MainButtons, BarOrderThenTheViewButtons) {
    std::vector<int> ids;
    for (const PictureButton& b : MainButtons()) ids.push_back(b.id);
    EXPECT_THAT(ids, ElementsAre(501, 502, 503, 504, 505, 512, 506, 509, 513, 510, 508, 507, 511, 580, 581, 582));
}

TEST(MainButtons, RunTheCommandsTheyShare) {
    struct Case { int button, command; } cases[] = {
        {501, 409}, {502, 410}, {503, 416}, {504, 415}, {505, 413}, {512, 601}, {513, 404}, {510, 405},
        {508, 414}, {507, 256}, {580, 401}, {581, 402}, {582, 403},
        // Handlers of their own: delete, grab tagline, exit with its question.
        {506, 0},   {509, 0},   {511, 0},
    };
    for (const auto& c : cases) {
        const PictureButton* button = FindButton(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_EQ(button->command, c.command) << c.button;
        if (c.command != 0) {
            EXPECT_NE(FindMenuItem(c.command), nullptr) << c.button;
        }
    }
    EXPECT_EQ(FindButton(105), nullptr);
}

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

TEST(RootElement, CatchesBrokenMarkup) {
    struct Case { const char* xml; const char* root; } cases[] = {
        {"<?xml version=\"1.0\"?><!-- a <b> --><svg a=\"1>2\"><g><path/></g></svg>", "svg"},
        {"<!DOCTYPE RCC><RCC><file>a</file></RCC>", "RCC"},
        {"<svg><g></svg>", ""},
        {"<svg><path></svg></path>", ""},
        {"<svg/><svg/>", ""},
        {"<svg a=\"1></svg>", ""},
        {"<html></html>", "html"},
    };
    for (const auto& c : cases) EXPECT_EQ(RootElement(c.xml), c.root) << c.xml;
}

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
