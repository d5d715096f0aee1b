/*
 * Turns a page name into a path beside the program, checks that a file is there and hands its URL
 * to an opener kept for the whole process, reporting either failure with the path.
 */
#include "qt/qt_manual.h"

#include <QDesktopServices>
#include <QFileInfo>

#include <utility>

#include "qt/qt_paths.h"

namespace lp {

namespace {

// Returned by reference, so that SetUrlOpener can swap the stored opener in place; it starts
// empty, which OpenOnDesktop takes as the desktop's own.
UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}

bool OpenOnDesktop(const QUrl& url) {
    const UrlOpener& opener = Opener();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

}  // namespace

std::string ManualPagePathBeside(std::string_view programFolder, std::string_view page) {
    return SharedPathBeside(programFolder, "doc/larkpost/manual/" + std::string(page));
}

std::string ManualPagePath(std::string_view page) { return ManualPagePathBeside(ProgramFolder(), page); }

Result OpenManualPage(std::string_view page) {
    const QFileInfo file(NativePath(ManualPagePath(page)));
    const std::string shown = PathFromNative(file.absoluteFilePath());
    // A browser given a missing file still "opens" it, to show an error
    // page; the user is better told here.
    if (!file.isFile()) return Result::Failure("The manual is not installed: " + shown + " is missing.");
    // fromLocalFile keeps a '#' or '?' in a folder name part of the path.
    if (!OpenOnDesktop(QUrl::fromLocalFile(file.absoluteFilePath())))
        return Result::Failure("No browser could be started to show the manual " + shown + ".");
    return Result::Success();
}

UrlOpener SetUrlOpener(UrlOpener opener) { return std::exchange(Opener(), std::move(opener)); }

}  // namespace lp
