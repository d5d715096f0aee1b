#pragma once
// Where paths meet Qt. A path is the file system's own bytes, never CP437
// text: it crosses into Qt and back only through these two, and is shown in
// a message as the program's own text (SystemText in qt_cp437.h).

#include <QString>

#include <string>
#include <string_view>

namespace lp {

// The path as Qt's file and process classes take it.
QString NativePath(std::string_view path);
// A path Qt gives back (a chosen file, a directory) as the program keeps it.
std::string PathFromNative(const QString& path);

// A file shipped with the program: in share/larkpost beside the folder the
// program runs from, as both the install (bin, share) and the build tree
// (src, share) lay it out. The path is clean: it holds no "..".
std::string ShippedDataPath(std::string_view name);
// The same for a program in programFolder.
std::string ShippedDataPathBeside(std::string_view programFolder, std::string_view name);
// A path below the share folder beside programFolder, clean.
std::string SharedPathBeside(std::string_view programFolder, std::string_view relative);
// The folder the running program's binary is in.
std::string ProgramFolder();

}  // namespace lp
