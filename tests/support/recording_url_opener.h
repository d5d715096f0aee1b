#pragma once
// Stands in for the desktop's browser while it lives: records each URL the
// program hands over and answers as told, so no test starts a browser.

#include <QUrl>

#include <vector>

#include "qt/qt_manual.h"

namespace lp::test {

class RecordingUrlOpener {
public:
    explicit RecordingUrlOpener(bool opens = true) : opens_(opens) {
        previous_ = SetUrlOpener([this](const QUrl& url) {
            urls.push_back(url);
            return opens_;
        });
    }
    ~RecordingUrlOpener() { SetUrlOpener(previous_); }
    RecordingUrlOpener(const RecordingUrlOpener&) = delete;
    RecordingUrlOpener& operator=(const RecordingUrlOpener&) = delete;

    std::vector<QUrl> urls;

private:
    bool opens_;
    UrlOpener previous_;
};

}  // namespace lp::test
