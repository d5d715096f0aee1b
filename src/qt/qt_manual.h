#pragma once
// The manual: HTML pages shipped with the program in share/doc/larkpost/manual
// beside the bin folder (installed, or in the build tree alike), opened in
// the desktop's browser.

#include <QUrl>

#include <functional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace lp {

// The manual's front page, which is also its index of topics.
inline constexpr std::string_view kManualIndexPage = "index.html";

// The path of one page of the manual (it need not exist), beside the
// running program or a program in programFolder.
std::string ManualPagePath(std::string_view page);
std::string ManualPagePathBeside(std::string_view programFolder, std::string_view page);

// Opens the page in the desktop's browser. Fails, saying why and naming the
// path, when the page is not there or no browser took it.
Result OpenManualPage(std::string_view page);

// Whoever hands a URL to the desktop; QDesktopServices::openUrl unless a
// test put its own in (so no test starts a browser). Returns the one it
// replaces; an empty opener puts the desktop's back.
using UrlOpener = std::function<bool(const QUrl&)>;
UrlOpener SetUrlOpener(UrlOpener opener);

}  // namespace lp
