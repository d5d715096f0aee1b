#pragma once
// Reading the loaded messages one at a time: the three view modes, first,
// next, previous and last, the selectors, the slideshow, and ShowMessage,
// which fetches the message at currentPosition from its file.

#include <cstdint>
#include <string>
#include <vector>

namespace lp {

struct AppState;
struct ListedResult;
enum class ViewMode : uint8_t;
class EditBox;
class Sound;
class Ui;

// What showing a message asks of the main window.
class ReadingView {
public:
    virtual ~ReadingView() = default;
    virtual void ResetScroll() = 0;         // top line 0, no line marks
    virtual void PaintHeader() = 0;         // the header panel
    virtual void RenderBody() = 0;          // the colour view, or the edit box
    virtual void CheckViewModeMenu() = 0;   // tick the items of state.viewMode and colorTextView
    virtual void CheckSlideShowMenu() = 0;
    virtual void FocusMessageSelector() = 0;
    virtual void FocusMessageEdit() = 0;
    virtual void OpenList(int selectorId) = 0;  // drops a selector's list open and focuses it
    // The Message List window, a window of its own that follows the reading.
    virtual void OpenMessageListWindow() = 0;
    // The same window, opened on these search results in place of the messages.
    virtual void ShowResultsInMessageList(std::vector<ListedResult> results) = 0;
    virtual void SelectorsChanged() = 0;    // the selectors now select the message on show
    virtual void GrabTagline() = 0;         // the automatic tagline grab
    // The colour-text view shows the characters [column, column + length)
    // of line inverted, scrolled into view, until it is drawn again; the
    // edit box shows its selection itself.
    virtual void InvertWord(int line, int column, int length) = 0;
};

struct Reading {
    AppState& state;
    EditBox& edit;
    Ui& ui;
    Sound& sound;
    ReadingView& view;
};

// Reads the message at currentPosition of the current mode's list and shows
// it. A missing file shows no message; an index entry that is not a number,
// or a file changed since it was loaded, is reported and shows no message.
void ShowMessage(Reading& r);
// No message on show, as after a load of nothing: the box empty, the header
// fields blank, the panel without values, so nothing stale can be quoted
// or answered.
void ShowNoMessage(Reading& r);
void PlayArrivalSound(AppState& state, Sound& sound);

void SetViewMode(Reading& r, ViewMode mode);

// View "Color Text" and "Edit Box" (and the header panel's clicks): the
// message body drawn in colour over the box, or the box itself.
enum class BodyView { kColorText, kEditBox };
void ShowBodyAs(Reading& r, BodyView view);
void FirstMessage(Reading& r);
void NextMessage(Reading& r);
void PreviousMessage(Reading& r);
void LastMessage(Reading& r);
void GoToConference(Reading& r);
void GoToMessage(Reading& r);
// The message at position (1-based) of mode's list shown, as a pick from a
// list of messages does: the message selector picks in the list of every
// message, the message list window in the list it shows.
void ShowMessageAt(Reading& r, ViewMode mode, int32_t position);
void OpenMessageList(Reading& r);
void OpenConferenceList(Reading& r);
void OpenDatabaseList(Reading& r);
void ToggleSlideShow(Reading& r);
// One tick of the one-second timer.
void SlideShowTick(Reading& r, int tickCount);

}  // namespace lp
