/*
 * Prints text lines in one fixed-width font scaled to the page. A job picks its target first, the
 * named PDF or the default printer, and only then opens the painter, since the page size and font
 * metrics depend on that device. Lines are cut into page-wide rows before any drawing, so page
 * breaks count rows, not lines.
 */
#include "qt/qt_printer.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

#include "qt/qt_cp437.h"
#include "qt/qt_paths.h"

namespace lp {

namespace {

constexpr char kPcFamily[] = "Px IBM EGA8";
constexpr char kFallbackFamily[] = "DejaVu Sans Mono";

// The PC font when it is there, else DejaVu Sans Mono, sized so that
// kColumns characters fill the printable width.
QFont PageFont(QPrinter& printer, double width) {
    const bool pc = QFontDatabase::families().contains(kPcFamily);
    QFont font(pc ? kPcFamily : kFallbackFamily);
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(10);
    const double advance = QFontMetricsF(font, &printer).horizontalAdvance(QLatin1Char('M'));
    // Width grows in step with point size, so one measurement at 10 points is enough: on a page
    // 9600 wide with an advance of 100, 10 * 9600 / (80 * 100) gives 12 points.
    if (advance > 0) font.setPointSizeF(10 * width / (QtPrinter::kColumns * advance));
    return font;
}

// The rows a line takes on the page: itself, or its pieces of `columns`.
void AddRows(const QString& line, int columns, std::vector<QString>& rows) {
    if (line.isEmpty()) {
        rows.emplace_back();
        return;
    }
    // A line of 200 characters at 80 columns gives pieces of 80, 80 and 40; mid() stops at the
    // line's end.
    for (qsizetype at = 0; at < line.size(); at += columns) rows.push_back(line.mid(at, columns));
}

}  // namespace

Result QtPrinter::PrintLines(const std::vector<std::string>& lines, const std::string& job) {
    QPrinter printer(QPrinter::HighResolution);
    if (pdfOutput_.empty()) {
        if (QPrinterInfo::defaultPrinter().isNull())
            return Result::Failure("No default printer is set up, so nothing was printed.");
        printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(NativePath(pdfOutput_));
    }
    printer.setDocName(QString::fromStdString(job));
    printer.setCopyCount(1);

    QPainter painter;
    if (!painter.begin(&printer)) return Result::Failure("The printer did not take the job, so nothing was printed.");
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QFont font = PageFont(printer, page.width());
    painter.setFont(font);
    const QFontMetricsF metrics(font, &printer);
    // The small addend keeps a quotient such as 79.9999999 from being floored to 79; at least one
    // column is needed, or AddRows would never advance.
    const int columns = std::max(1, static_cast<int>(std::floor(page.width() / metrics.horizontalAdvance('M') + 1e-6)));
    const double rowHeight = metrics.lineSpacing();
    const int rowsPerPage = std::max(1, static_cast<int>(page.height() / rowHeight));

    std::vector<QString> rows;
    for (const std::string& line : lines) AddRows(ToQString(line), columns, rows);
    int row = 0;
    for (const QString& text : rows) {
        // The page is turned only when another row is waiting, so a job that exactly fills its
        // last page gets no blank one after it.
        if (row == rowsPerPage) {
            if (!printer.newPage()) {
                painter.end();
                return Result::Failure("The printer stopped taking the job part way through.");
            }
            row = 0;
        }
        // drawText places the baseline, hence the ascent added to the row's top.
        painter.drawText(QPointF(0, row * rowHeight + metrics.ascent()), text);
        ++row;
    }
    if (!painter.end()) return Result::Failure("The printer did not finish the job.");
    return Result::Success();
}

}  // namespace lp
