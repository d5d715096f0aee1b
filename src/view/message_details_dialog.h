#pragma once
// The dialog DETAILS ("Message Details"): the HEADERS.DAT keys and top
// lines of the message on show, one per line in a fixed-pitch font, in a
// read-only text the user can select and copy from, until OK. A long line
// wraps; the text scrolls, so nothing is cut.

#include <QDialog>

namespace lp {

struct MessageDetails;

class MessageDetailsDialog : public QDialog {
public:
    // The control numbers: the text, and OK.
    static constexpr int kTextId = 101;
    static constexpr int kOkId = 1;
    explicit MessageDetailsDialog(const MessageDetails& details, QWidget* parent = nullptr);
};

}  // namespace lp
