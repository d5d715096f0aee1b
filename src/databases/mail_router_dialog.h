#pragma once
// The dialog ROUTER ("Mail Router") over MailRouter.

#include <QDialog>

#include "databases/mail_router.h"

namespace lp {

class MailRouterDialog : public QDialog {
    Q_OBJECT
public:
    // Constructing the dialog lists the databases.
    MailRouterDialog(const std::string& programDirectory, Ui& ui, QWidget* parent = nullptr);

private:
    MailRouter router_;
};

}  // namespace lp
