#pragma once
// The edit box in memory, for the operations' tests and for running them
// without a window. Same model as the box on screen: it is held to the same
// conformance tests.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/edit_box.h"

namespace lp {

class TextBuffer : public EditBox {
public:
    int LineCount() const override;
    int LineStart(int line) const override;
    int LineLength(int line) const override;
    std::string LineText(int line) const override;
    int LineOfPosition(int pos) const override;

    int TextLength() const override;
    std::string Text() const override;
    std::string TextBetween(int from, int to) const override;

    void GetSelection(int* start, int* end) const override;
    void SetSelection(int start, int end) override;
    int CaretPosition() const override;

    void ReplaceSelection(std::string_view text) override;
    void Append(std::string_view text) override;
    void Clear() override;

    bool IsModified() const override { return modified_; }
    void SetModified(bool modified) override { modified_ = modified; }
    void SetChangeHandler(std::function<void()> handler) override { onChange_ = std::move(handler); }

    // A clipboard of its own, holding CP437 text with CR LF breaks.
    void CutToClipboard() override;
    void CopyToClipboard() override;
    void PasteFromClipboard() override;
    const std::string& clipboard() const { return clipboard_; }
    void SetClipboard(std::string text) { clipboard_ = std::move(text); }

    void SetVisible(bool visible) override { visible_ = visible; }
    bool IsVisible() const override { return visible_; }
    // Nothing else takes the focus away in memory: once given, it stays.
    void Focus() override { focused_ = true; }
    bool HasFocus() const { return focused_; }
    void ScrollToTop() override {}

private:
    int Clamp(int pos) const;
    // Puts text in place of [from, to) and leaves the caret behind it.
    void Replace(int from, int to, std::string_view text);
    void Changed();

    // The text exported from low to high (clamped, low <= high), each
    // line break as CR LF.
    std::string Exported(int low, int high) const;

    // One character per position; a line break holds '\n' there. Bytes 10
    // and 13 may also be characters of a line, so lineStarts_, not the
    // bytes, says where the breaks are.
    std::string text_;
    // Where each line starts; never empty. The break of line n stands just
    // before the start of line n + 1.
    std::vector<int> lineStarts_{0};
    int anchor_ = 0;
    int caret_ = 0;
    bool modified_ = false;
    bool visible_ = true;
    bool focused_ = false;
    std::string clipboard_;
    std::function<void()> onChange_;
};

}  // namespace lp
