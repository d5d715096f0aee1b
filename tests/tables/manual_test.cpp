// The manual as the build ships it: every page the index names is there,
// every link and picture inside the pages leads somewhere, and the pages
// stay plain (no scripts, nothing fetched from elsewhere).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tables/menu_table.h"

namespace lp {
namespace {

namespace fs = std::filesystem;

const fs::path kManual = LARKPOST_MANUAL_DIR;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The targets of href="..." and src="...", in the order they stand.
std::vector<std::string> LinksOf(const std::string& page) {
    static const std::regex link(R"re(\b(?:href|src)\s*=\s*"([^"]*)")re", std::regex::icase);
    std::vector<std::string> links;
    for (std::sregex_iterator it(page.begin(), page.end(), link), end; it != end; ++it) links.push_back((*it)[1]);
    return links;
}

std::set<std::string> IdsOf(const std::string& page) {
    static const std::regex id(R"re(\bid\s*=\s*"([^"]*)")re", std::regex::icase);
    std::set<std::string> ids;
    for (std::sregex_iterator it(page.begin(), page.end(), id), end; it != end; ++it) ids.insert((*it)[1]);
    return ids;
}

std::map<std::string, std::string> Pages() {
    std::map<std::string, std::string> pages;
    for (const auto& entry : fs::directory_iterator(kManual))
        if (entry.path().extension() == ".html") pages[entry.path().filename().string()] = ReadFile(entry.path());
    return pages;
}

// What a link names: its file (empty: this page) and its fragment.
struct Target {
    std::string file, fragment;
};
Target Split(const std::string& link) {
    const size_t hash = link.find('#');
    if (hash == std::string::npos) return {link, {}};
    return {link.substr(0, hash), link.substr(hash + 1)};
}

TEST(Manual, IsWhereTheProgramLooksAndHoldsWhatTheSourceHolds) {
    ASSERT_TRUE(fs::is_regular_file(kManual / "index.html")) << kManual;
    std::vector<std::string> shipped, source;
    for (const auto& entry : fs::directory_iterator(kManual)) shipped.push_back(entry.path().filename().string());
    for (const auto& entry : fs::directory_iterator(fs::path(LARKPOST_SOURCE_DIR) / "resources" / "manual"))
        source.push_back(entry.path().filename().string());
    EXPECT_THAT(shipped, ::testing::UnorderedElementsAreArray(source));
}

TEST(Manual, EveryLinkResolvesToAFileAndAnAnchorInsideTheManual) {
    const auto pages = Pages();
    ASSERT_TRUE(pages.count("index.html"));
    std::map<std::string, std::set<std::string>> ids;
    for (const auto& [name, text] : pages) ids[name] = IdsOf(text);
    int checked = 0;
    for (const auto& [name, text] : pages) {
        for (const std::string& link : LinksOf(text)) {
            SCOPED_TRACE(name + ": " + link);
            ++checked;
            // Only the manual's own files: no scheme, no other folder.
            EXPECT_EQ(link.find(':'), std::string::npos);
            EXPECT_EQ(link.find('/'), std::string::npos);
            const Target target = Split(link);
            const std::string file = target.file.empty() ? name : target.file;
            if (!fs::is_regular_file(kManual / file)) {
                ADD_FAILURE() << "no such file";
                continue;
            }
            if (target.fragment.empty()) continue;
            if (!ids.count(file))
                ADD_FAILURE() << "an anchor into a file that is no page";
            else
                EXPECT_TRUE(ids[file].count(target.fragment)) << "no such anchor";
        }
    }
    EXPECT_GT(checked, 0);
}

TEST(Manual, TheIndexLeadsToEveryPage) {
    const auto pages = Pages();
    std::set<std::string> linked = {"index.html"};
    for (const std::string& link : LinksOf(pages.at("index.html"))) linked.insert(Split(link).file);
    for (const auto& [name, text] : pages) EXPECT_TRUE(linked.count(name)) << name << " is not in the index";
}

TEST(Manual, PagesArePlainHtmlWithTheirStyleSheet) {
    for (const auto& [name, text] : Pages()) {
        SCOPED_TRACE(name);
        std::string lower = text;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(lower.find("<script"), std::string::npos);
        EXPECT_EQ(lower.find("javascript:"), std::string::npos);
        EXPECT_FALSE(std::regex_search(lower, std::regex(R"re(<[^>]*\son[a-z]+\s*=)re"))) << "an event handler";
        EXPECT_NE(lower.find("<title>"), std::string::npos);
        EXPECT_NE(lower.find("href=\"manual.css\""), std::string::npos);
    }
}

// Each dialog of the program has its section in the dialogs page, named by
// its resource name: a new dialog without one fails here.
TEST(Manual, EveryDialogHasItsSection) {
    static const std::regex frame(R"re(SetUpFrame\(\s*this,\s*\{\s*"([A-Z]+)")re");
    std::set<std::string> dialogs;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(LARKPOST_SOURCE_DIR) / "src")) {
        if (entry.path().extension() != ".cpp") continue;
        const std::string text = ReadFile(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), frame), end; it != end; ++it) dialogs.insert((*it)[1]);
    }
    EXPECT_GT(dialogs.size(), 10u);
    const std::set<std::string> sections = IdsOf(ReadFile(kManual / "dialogs.html"));
    for (const std::string& dialog : dialogs) EXPECT_TRUE(sections.count(dialog)) << dialog;
}

// A menu item as the manual names it: no '&', no key hint, no "...".
std::string Plain(std::string_view text) {
    std::string plain;
    for (char c : text)
        if (c != '&') plain += c;
    plain = plain.substr(0, plain.find("  "));
    if (plain.ends_with("...")) plain.resize(plain.size() - 3);
    return plain;
}

// "Messages, Search Query" for every item of the menu bar, by command.
std::map<int, std::string> MenuPaths() {
    std::map<int, std::string> paths;
    for (const Menu& menu : MainMenu())
        for (const MenuItem& item : menu.items)
            if (!item.IsSeparator()) paths[item.id] = Plain(menu.title) + ", " + Plain(item.text);
    return paths;
}

// Every "<em>Menu, Item</em>" of the manual is an item of that menu.
TEST(Manual, EveryMenuItemItNamesIsInThatMenu) {
    std::set<std::string> items;
    for (const auto& [id, path] : MenuPaths()) items.insert(path);
    static const std::regex named(R"re(<em>([A-Z][A-Za-z]+, [^<]+)</em>)re");
    int checked = 0;
    for (const auto& [name, text] : Pages()) {
        for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it) {
            ++checked;
            EXPECT_TRUE(items.count(Plain((*it)[1].str()))) << name << ": " << (*it)[1];
        }
    }
    EXPECT_GT(checked, 20);
}

// Each function key of the keys page runs the menu item it stands beside.
TEST(Manual, TheKeysPageNamesWhatEachFunctionKeyRuns) {
    const std::map<int, std::string> paths = MenuPaths();
    std::map<std::string, std::string> runs;
    for (const Accelerator& key : MainAccelerators())
        if (paths.count(key.command)) runs[std::string(key.key)] = paths.at(key.command);
    static const std::regex row(R"re(<tr><td><kbd>(F[0-9]+)</kbd></td><td>([A-Z][A-Za-z]+, [^:<]+))re");
    const std::string page = ReadFile(kManual / "keys.html");
    int checked = 0;
    for (std::sregex_iterator it(page.begin(), page.end(), row), end; it != end; ++it) {
        ++checked;
        const std::string key = (*it)[1];
        EXPECT_EQ(Plain((*it)[2].str()), runs[key]) << key;
    }
    EXPECT_GE(checked, 9);
}

}  // namespace
}  // namespace lp
