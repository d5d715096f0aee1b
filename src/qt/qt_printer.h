#pragma once
// The printer port over Qt PrintSupport: the default printer, or a PDF file
// when one is named (which is how the print is checked without a printer).

#include <string>

#include "platform/printer.h"

namespace lp {

class QtPrinter : public Printer {
public:
    Result PrintLines(const std::vector<std::string>& lines, const std::string& job) override;

    // From now on jobs go into this PDF file instead of the default printer;
    // an empty path sends them to the printer again.
    void SetPdfOutput(std::string path) { pdfOutput_ = std::move(path); }
    // The columns a page row holds, about 80 in the font the job uses.
    static constexpr int kColumns = 80;

private:
    std::string pdfOutput_;
};

}  // namespace lp
