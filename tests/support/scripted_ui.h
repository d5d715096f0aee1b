#pragma once
// A Ui for tests: records every message box and answers from a queue, so a
// test reads "shows X, answers No, then...".

#include <deque>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace lp::test {

struct ShownBox {
    std::string text, caption;
    int style = 0;
};

class ScriptedUi : public Ui {
public:
    // Answers given in order; when the queue is empty a box is answered OK
    // (or Yes for a Yes/No box).
    void Answer(int answer) { answers_.push_back(answer); }
    int MessageBox(const std::string& text, const std::string& caption, int style) override;
    void RevealMainWindow() override { ++reveals; }

    // The texts of the boxes shown so far, in order.
    std::vector<std::string> Texts() const;

    std::vector<ShownBox> boxes;
    int reveals = 0;

private:
    std::deque<int> answers_;
};

}  // namespace lp::test
