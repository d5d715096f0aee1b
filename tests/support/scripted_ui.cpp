#include "support/scripted_ui.h"

namespace lp::test {

int ScriptedUi::MessageBox(const std::string& text, const std::string& caption, int style) {
    boxes.push_back({text, caption, style});
    if (!answers_.empty()) {
        int answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    bool yesNo = (style & 0x0F) == kBoxYesNo;
    return yesNo ? kAnswerYes : kAnswerOk;
}

namespace {
std::optional<std::string> Next(std::deque<std::optional<std::string>>& queue) {
    if (queue.empty()) return std::nullopt;
    auto answer = queue.front();
    queue.pop_front();
    return answer;
}
}  // namespace

std::optional<std::string> ScriptedUi::InputLine(const std::string& caption, const std::string& prompt,
                                                 const std::string& start, int maxLength) {
    prompts.push_back(caption + "|" + prompt + "|" + start + "|" + std::to_string(maxLength));
    return Next(inputs_);
}

std::optional<std::string> ScriptedUi::OpenFileName(const std::string& pattern, const std::string& directory) {
    fileDialogs.push_back("open|" + pattern + "|" + directory);
    return Next(files_);
}

std::optional<std::string> ScriptedUi::SaveFileName(const std::string& pattern, const std::string& directory) {
    fileDialogs.push_back("save|" + pattern + "|" + directory);
    return Next(files_);
}

std::vector<std::string> ScriptedUi::Texts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes) texts.push_back(box.text);
    return texts;
}

}  // namespace lp::test
