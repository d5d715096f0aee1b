#pragma once
// A small packet that shows what the reader does: a few conferences,
// personal mail and mail to ALL, colour codes of both kinds, quotes, a
// tearline and a tagline. scripts/run --demo puts it into the QWK directory.

#include <string>

namespace lp::test {

// Writes LARKDEMO.QWK into directory; false when it cannot.
bool WriteDemoPacket(const std::string& directory, std::string* error = nullptr);

}  // namespace lp::test
