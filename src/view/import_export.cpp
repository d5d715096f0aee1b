#include "view/import_export.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "formats/cp437.h"
#include "formats/settings.h"
#include "formats/text.h"
#include "formats/text_lines.h"
#include "platform/edit_box.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "state/app_state.h"
#include "view/navigation.h"

namespace lp {

namespace {

// No text a user imports comes near this; a larger file is refused rather
// than taken in part.
constexpr int64_t kMaxImport = int64_t{16} * 1024 * 1024;
constexpr size_t kPatternLimit = 5;
constexpr const char* kDefaultPattern = "*.txt";

// A Linux-made text as CP437: nothing when bytes are not valid UTF-8 or hold
// no byte above ASCII (CP437 text with high bytes is almost never valid
// UTF-8, so such a file keeps its bytes). ASCII bytes, control bytes and
// line ends included, stay themselves; a leading byte-order mark goes.
std::optional<std::string> LinuxTextAsCp437(std::string_view bytes) {
    const bool high =
        std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (!high || !IsValidUtf8(bytes)) return std::nullopt;
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    std::string out;
    out.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (length == 1)
            out += bytes[at];
        else
            out += Utf8ToCp437(bytes.substr(at, length));
        at += length;
    }
    return out;
}

Result CannotImport(const std::string& path, const std::string& reason) {
    return Result::Failure("Cannot import " + path + ": " + reason);
}

// The file's bytes, whole: only a regular file, and not past the bound.
Result ReadImport(const std::string& path, std::string& bytes) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return CannotImport(path, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return CannotImport(path, "not a regular file");
    errno = 0;
    std::optional<std::string> read = ReadWholeFile(path, kMaxImport + 1);
    if (!read) return CannotImport(path, std::strerror(errno != 0 ? errno : EIO));
    if (static_cast<int64_t>(read->size()) > kMaxImport) return CannotImport(path, "the file is larger than 16 MB");
    bytes = std::move(*read);
    return Result::Success();
}

void Report(Ui& ui, const Result& result) { ui.MessageBox("\r\n" + result.error, kCaption, kBoxStop); }

std::string PatternInUse(const AppState& state) {
    return state.settings.importPattern.empty() ? kDefaultPattern : state.settings.importPattern;
}

}  // namespace

Result ImportFile(AppState& state, EditBox& edit, const std::string& path) {
    std::string bytes;
    if (Result read = ReadImport(path, bytes); !read.ok) return read;
    if (std::optional<std::string> converted = LinuxTextAsCp437(bytes)) bytes = std::move(*converted);
    std::vector<std::string> lines =
        TextLines(bytes, {.maxLine = std::string::npos, .maxFile = kMaxImport, .endAtCtrlZ = true});
    std::string text;
    text.reserve(bytes.size() + 2 * lines.size());
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    SystemInsertion importing(state);
    edit.ReplaceSelection(text);
    return Result::Success();
}

Result ExportFile(const EditBox& edit, const std::string& path) {
    std::string text;
    text.reserve(static_cast<size_t>(edit.TextLength()) + static_cast<size_t>(edit.LineCount()) * 2);
    for (int line = 0; line < edit.LineCount(); ++line) {
        text += edit.LineText(line);
        text += "\r\n";
    }
    return ReplaceFileAtomically(path, text);
}

std::string NextImportPattern(std::string_view path, std::string_view current) {
    std::string_view base = path.substr(path.rfind('/') + 1);
    size_t dot = base.rfind('.');
    if (dot == std::string_view::npos) return std::string(current);
    std::string pattern = "*" + std::string(base.substr(dot));
    if (pattern.size() <= kPatternLimit) return pattern;
    // A name is UTF-8: the cut never splits a character.
    return std::string(CutAtCharacter(pattern, kPatternLimit));
}

void ImportAscii(Reading& r) {
    AppState& s = r.state;
    std::optional<std::string> chosen = r.ui.OpenAnyFileName(PatternInUse(s), s.programDirectory);
    if (!chosen) return;
    // ImportFile reads the whole file before it touches the box, so a
    // failure leaves the box as it was, shown or hidden.
    if (Result imported = ImportFile(s, r.edit, *chosen); !imported.ok) return Report(r.ui, imported);
    r.edit.SetVisible(false);
    s.settings.importPattern = NextImportPattern(*chosen, s.settings.importPattern);
    r.view.RenderBody();
}

void ExportAscii(Reading& r) {
    AppState& s = r.state;
    std::optional<std::string> chosen = r.ui.SaveAnyFileName(PatternInUse(s), s.programDirectory);
    if (!chosen) return;
    if (Result written = ExportFile(r.edit, *chosen); !written.ok) Report(r.ui, written);
}

}  // namespace lp
