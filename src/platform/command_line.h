#pragma once
// The user's command texts (the unarchiver, the archiver, the terminal, the
// editor) split into words the way a shell would quote them, but run
// without one: the paths the program adds are whole words of their own.

#include <string>
#include <string_view>
#include <vector>

namespace lp {

// Splits at blanks and tabs; double quotes and single quotes group words
// (quotes removed), a backslash outside single quotes takes the next
// character literally. An unclosed quote runs to the end of the text.
std::vector<std::string> SplitCommandLine(std::string_view text);

// The command's words followed by the paths, each one whole argument.
std::vector<std::string> CommandArguments(std::string_view command, const std::vector<std::string>& paths);

// The words of a command line as a user would read them back (for messages).
std::string DescribeArguments(const std::vector<std::string>& arguments);

}  // namespace lp
