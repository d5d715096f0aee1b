#pragma once
// A Ui for tests: records every message box and answers from a queue, so a
// test reads "shows X, answers No, then...".

#include <deque>
#include <optional>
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
    // Answers of the input and file dialogs, in order; nothing left: Cancel.
    void AnswerInput(std::optional<std::string> text) { inputs_.push_back(std::move(text)); }
    void AnswerFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }
    std::optional<std::string> InputLine(const std::string& caption, const std::string& prompt,
                                         const std::string& start, int maxLength) override;
    std::optional<std::string> OpenFileName(const std::string& pattern, const std::string& directory) override;
    std::optional<std::string> SaveFileName(const std::string& pattern, const std::string& directory) override;
    void ShowHelpLines(const std::vector<std::string>& lines) override { helpShown.push_back(lines); }
    bool ShowManual() override {
        ++manualShown;
        return manualOpens;
    }
    void SetBusy(bool busy) override { busyCalls.push_back(busy); }

    // The texts of the boxes shown so far, in order.
    std::vector<std::string> Texts() const;

    std::vector<ShownBox> boxes;
    int reveals = 0;
    std::vector<std::string> prompts;                  // input dialogs: "caption|prompt|start|max"
    std::vector<std::string> fileDialogs;              // "open|pattern|directory" or "save|..."
    std::vector<std::vector<std::string>> helpShown;
    int manualShown = 0;
    bool manualOpens = true;  // what ShowManual answers
    std::vector<bool> busyCalls;

private:
    std::deque<int> answers_;
    std::deque<std::optional<std::string>> inputs_, files_;
};

// Counts the boxes and answers OK; keeps no text, so it allocates nothing
// (the benchmarks measure memory, the fuzzer only wants the count).
class CountingUi final : public Ui {
public:
    int MessageBox(const std::string&, const std::string&, int) override {
        ++boxes;
        return kAnswerOk;
    }
    int boxes = 0;
};

}  // namespace lp::test
