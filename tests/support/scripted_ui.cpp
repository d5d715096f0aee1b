#include "support/scripted_ui.h"

namespace lp::test {

int ScriptedUi::MessageBox(const std::string& text, const std::string& caption, int style) {
    boxes.push_back({text, caption, style});
    if (!answers_.empty()) {
        int answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    bool yesNo = style == kBoxYesNoQuestion || style == kBoxYesNoExclamation;
    return yesNo ? kAnswerYes : kAnswerOk;
}

std::vector<std::string> ScriptedUi::Texts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes) texts.push_back(box.text);
    return texts;
}

}  // namespace lp::test
