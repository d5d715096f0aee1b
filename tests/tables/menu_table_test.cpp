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

#include "compose/compose_dialogs.h"
#include "compose/taglines.h"
#include "databases/database_dialogs.h"
#include "intake/intake_dialogs.h"
#include "platform/load_progress.h"
#include "platform/printer.h"
#include "platform/text_buffer.h"
#include "shell/shell_commands.h"
#include "state/app_state.h"
#include "state/command_context.h"
#include "state/command_table.h"
#include "support/fake_ports.h"
#include "support/quiet_views.h"
#include "support/scripted_ui.h"
#include "tables/command_ids.h"
#include "tools/sounds.h"
#include "tools/tools_dialogs.h"
#include "view/line_marks.h"
#include "view/navigation.h"
#include "view/view_dialogs.h"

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

// The program's commands as the main window registers them, over ports
// that do nothing: registering runs no handler, it only names the ids.
class ProgramCommands : public ::testing::Test {
protected:
    class NoPrinter : public Printer {
    public:
        Result PrintLines(const std::vector<std::string>&, const std::string&) override {
            return Result::Failure("no printer");
        }
    };

    ProgramCommands() { RegisterProgramCommands(commands, context); }

    AppState state;
    test::ScriptedUi ui;
    test::RecordingSound sound;
    test::FakeProcesses processes;
    NoProgress progress;
    TextBuffer edit;
    PacketDialogs packetDialogs;
    test::QuietPacketView packetView;
    DatabaseDialogs databaseDialogs;
    test::QuietReadingView readingView;
    Reading reading{state, edit, ui, sound, readingView};
    LineMarks marks;
    ViewDialogs viewDialogs;
    test::QuietComposeView composeView;
    ComposeDialogs composeDialogs;
    TaglineState tags;
    ToolsDialogs toolsDialogs;
    test::RecordingWavePlayer player;
    Sounds sounds{player};
    test::RecordingWindow window;
    NoPrinter printer;
    CommandContext context{
        state,           ui,      sound,  processes,   progress,    edit,           packetDialogs, packetView,
        databaseDialogs, reading, marks,  viewDialogs, composeView, composeDialogs, tags,          toolsDialogs,
        sounds,          window,  printer};
    CommandTable commands;
};

// Each command the program has is within the user's reach: an item of the
// menu, an accelerator or a picture button runs it.
TEST_F(ProgramCommands, EachIsReachedFromTheMenuAKeyOrAButton) {
    std::set<int> reached;
    for (const auto& [id, count] : MenuIdCounts()) reached.insert(id);
    for (const Accelerator& a : MainAccelerators()) reached.insert(a.command);
    for (const PictureButton& b : MainButtons()) reached.insert(b.command);
    const std::vector<int> ids = commands.Ids();
    ASSERT_FALSE(ids.empty());
    for (int id : ids) EXPECT_TRUE(reached.count(id)) << id << " is registered and reached from nowhere";
}

// An item is grayed exactly when no command stands behind it, so every item
// the user can choose does something and no command hides under a gray one.
TEST_F(ProgramCommands, AnItemIsGrayedExactlyWhenItHasNoCommand) {
    for (const Menu& menu : MainMenu())
        for (const MenuItem& item : menu.items)
            if (!item.IsSeparator()) {
                EXPECT_NE(item.grayed, commands.Has(item.id)) << menu.title << " " << item.text;
            }
}

TEST_F(ProgramCommands, EachKeyAndButtonRunsAnEnabledCommand) {
    for (const Accelerator& a : MainAccelerators()) {
        EXPECT_TRUE(commands.Has(a.command)) << a.key;
        const MenuItem* item = FindMenuItem(a.command);
        EXPECT_FALSE(item && item->grayed) << a.key;
    }
    // A button of command 0 has a handler of the window's own.
    for (const PictureButton& b : MainButtons())
        if (b.command != 0) {
            EXPECT_TRUE(commands.Has(b.command)) << b.id;
        }
}

TEST(MainMenu, EachIdOnce) {
    for (const auto& [id, count] : MenuIdCounts()) EXPECT_EQ(count, 1) << id;
}

// The two items of the 1990 menu that never had a command.
TEST(MainMenu, UndoAndForwardAreGrayed) {
    std::vector<int> grayed;
    for (const Menu& menu : MainMenu())
        for (const MenuItem& item : menu.items)
            if (item.grayed) grayed.push_back(item.id);
    EXPECT_THAT(grayed, ElementsAre(command::kUndo, command::kForward));
}

struct ItemTextCase {
    int id;
    const char* text;
};

void PrintTo(const ItemTextCase& c, std::ostream* out) { *out << "Item" << c.id; }

class MainMenuItemText : public ::testing::TestWithParam<ItemTextCase> {};

// Items whose text is pinned, blanks and hints and all. A row a line (the fence
// keeps clang-format from packing them), so a new row is one line.
// clang-format off
constexpr ItemTextCase kItemTexts[] = {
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
    {261, "Message &Details...  ^D"},
    {417, "Ans&wered      Alt+Up"},
    {418, "Next Repl&y   Alt+Down"},
    {504, "L&ist Box..."},
    {811, "User &Editor"},
    {902, "&About..."},
};
// clang-format on

TEST_P(MainMenuItemText, KeepsItsBlanksAndHints) {
    const MenuItem* item = FindMenuItem(GetParam().id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Items, MainMenuItemText, ::testing::ValuesIn(kItemTexts), ::testing::PrintToStringParamName());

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

TEST(MainAccelerators, EachKeyOnce) {
    std::set<std::string_view> keys;
    for (const Accelerator& a : MainAccelerators()) EXPECT_TRUE(keys.insert(a.key).second) << "twice: " << a.key;
}

struct KeyCase {
    const char* name;
    const char* key;
    int command;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class MainAcceleratorKey : public ::testing::TestWithParam<KeyCase> {};

// Keys pinned to their commands. A row a line (the fence
// keeps clang-format from packing them), so a new row is one line.
// clang-format off
constexpr KeyCase kKeys[] = {
    {"CtrlT", "Ctrl+T", 408},
    {"CtrlS", "Ctrl+S", 413},
    {"CtrlR", "Ctrl+R", 416},
    {"F1", "F1", 901},
    {"F2", "F2", 101},
    {"F3", "F3", 106},
    {"F5", "F5", 601},
    {"F6", "F6", 704},
    {"F9", "F9", 604},
    {"F10", "F10", 504},
    {"F11", "F11", 412},
    {"F12", "F12", 250},
    {"CtrlD", "Ctrl+D", 261},
    {"AltUp", "Alt+Up", 417},
    {"AltDown", "Alt+Down", 418},
    {"CtrlQ", "Ctrl+Q", 105},
    {"CtrlO", "Ctrl+O", 101},
};
// clang-format on

TEST_P(MainAcceleratorKey, RunsItsCommand) {
    std::map<std::string_view, int> keys = AcceleratorKeys();
    EXPECT_EQ(keys[GetParam().key], GetParam().command);
}

INSTANTIATE_TEST_SUITE_P(Keys, MainAcceleratorKey, ::testing::ValuesIn(kKeys), ::testing::PrintToStringParamName());

std::set<std::pair<std::string, int>> HintedCtrlKeys() {
    std::set<std::pair<std::string, int>> hinted;
    for (const Menu& menu : MainMenu())
        for (const MenuItem& item : menu.items) {
            const size_t caret = item.text.rfind('^');
            if (caret != std::string_view::npos && caret + 2 == item.text.size())
                hinted.emplace("Ctrl+" + std::string(1, item.text.back()), item.id);
        }
    return hinted;
}

// "^N" at the end of a menu text promises Ctrl+N for that very item, and
// every Ctrl key of the program's own has its hint.
TEST(MainAccelerators, CtrlKeysMatchTheHintsInTheMenu) {
    std::set<std::pair<std::string, int>> ctrl;
    for (const Accelerator& a : MainAccelerators())
        if (!a.added && a.key.starts_with("Ctrl+")) ctrl.emplace(std::string(a.key), a.command);
    EXPECT_FALSE(ctrl.empty());
    EXPECT_EQ(HintedCtrlKeys(), ctrl);
}

// The keys added beside the program's own change no menu text and take no
// key a menu text names.
TEST(MainAccelerators, AddedKeysAreHintedNowhereAndTakeNoOwnKey) {
    std::set<std::string> hinted;
    for (const auto& [key, id] : HintedCtrlKeys()) hinted.insert(key);
    std::vector<std::string> added;
    for (const Accelerator& a : MainAccelerators()) {
        if (!a.added) continue;
        added.emplace_back(a.key);
        EXPECT_FALSE(hinted.count(std::string(a.key))) << a.key;
    }
    EXPECT_FALSE(added.empty());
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

// Every button and the command it runs. A row a line (the fence
// keeps clang-format from packing them), so a new row is one line.
// clang-format off
constexpr ButtonCase kButtonCommands[] = {
    {501, 409},
    {502, 410},
    {503, 416},
    {504, 415},
    {505, 413},
    {512, 601},
    {513, 404},
    {510, 405},
    {508, 414},
    {507, 256},
    {580, 401},
    {581, 402},
    {582, 403},
    // Handlers of their own: delete, grab tagline, exit with its question.
    {506, 0},
    {509, 0},
    {511, 0},
};
// clang-format on

TEST_P(MainButtonCommand, RunsTheCommandItShares) {
    const ButtonCase& c = GetParam();
    const PictureButton* button = FindButton(c.button);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->command, c.command);
    if (c.command != 0) {
        EXPECT_NE(FindMenuItem(c.command), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, MainButtonCommand, ::testing::ValuesIn(kButtonCommands),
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
