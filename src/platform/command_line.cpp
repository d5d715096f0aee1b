#include "platform/command_line.h"

namespace lp {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A word that would not read back as itself when written bare.
bool NeedsQuotes(const std::string& word) {
    if (word.empty()) return true;
    for (char c : word)
        if (IsBlank(c) || c == '"' || c == '\'' || c == '\\') return true;
    return false;
}

// Single quotes take everything literally, so they are the plainest form;
// a word that holds one itself goes in double quotes, where the backslash
// keeps its escaping role.
std::string Quoted(const std::string& word) {
    if (word.find('\'') == std::string::npos) return "'" + word + "'";
    std::string quoted = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    // A pair of quotes makes a word even when nothing stands between them.
    bool inWord = false;
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quote == '\'') {
            if (c == '\'')
                quote = 0;
            else
                word += c;
            continue;
        }
        if (c == '\\') {
            inWord = true;
            // A backslash at the very end has nothing to escape and stands for itself.
            word += i + 1 < text.size() ? text[++i] : c;
            continue;
        }
        if (quote == '"') {
            if (c == '"')
                quote = 0;
            else
                word += c;
            continue;
        }
        if (IsBlank(c)) {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '"' || c == '\'')
            quote = c;
        else
            word += c;
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

std::vector<std::string> CommandArguments(std::string_view command, const std::vector<std::string>& paths) {
    std::vector<std::string> arguments = SplitCommandLine(command);
    arguments.insert(arguments.end(), paths.begin(), paths.end());
    return arguments;
}

std::string DescribeArguments(const std::vector<std::string>& arguments) {
    std::string text;
    for (const auto& word : arguments) {
        if (!text.empty()) text += ' ';
        text += NeedsQuotes(word) ? Quoted(word) : word;
    }
    return text;
}

}  // namespace lp
