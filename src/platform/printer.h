#pragma once
// The printer port: one plain-text job on the desktop's default printer, so
// printing runs and is tested without a printer.

#include <string>
#include <vector>

#include "platform/result.h"

namespace lp {

class Printer {
public:
    virtual ~Printer() = default;
    // Prints lines (CP437) as one job named job, each line whole: a line
    // longer than the page is wide goes on over the next rows. Failure
    // (no printer, a job that could not be made) with the text to show.
    virtual Result PrintLines(const std::vector<std::string>& lines, const std::string& job) = 0;
};

}  // namespace lp
