#pragma once
// The dialog DATABASE ("Setup Database"): the folders of saved messages
// made, opened, renamed, deleted, and the message on show appended to one.
// List 735 and DatabaseSelector change only when the file did.

#include <functional>
#include <string>

#include "formats/string_list.h"

namespace lp {

struct AppState;
class EditBox;
class Sound;
class Ui;

// The reading side a folder is opened with; it lives beside this subsystem,
// so the window (or a test) hands it over.
class DatabaseReading {
public:
    virtual ~DatabaseReading() = default;
    // ResetIndexes, then the loader's scan of sourceFileName in the progress
    // window; the personal and to-ALL lists are not built.
    virtual void ScanSource() = 0;
    // DatabaseSelector to the current source, or to no entry.
    virtual void SelectCurrentSource() = 0;
};

class DatabaseManager {
public:
    DatabaseManager(AppState& state, const EditBox& edit, Ui& ui, Sound& sound, DatabaseReading& reading)
        : state_(state), edit_(edit), ui_(ui), sound_(sound), reading_(reading) {}

    void SetUp();
    void New();
    void Open();
    void Rename();
    void Delete();
    void Add();
    void Help();
    void Ok();

    // List 735; the dialog sets its selection as the user picks.
    StringList& names() { return names_; }
    const StringList& names() const { return names_; }
    // Set once Open loaded a folder; the window shows it after closing.
    bool databaseOpened() const { return databaseOpened_; }
    // Called where the list must be drawn before a box says what changed,
    // so the box never stands over the old list.
    void OnRedraw(std::function<void()> redraw) { redraw_ = std::move(redraw); }

private:
    bool Refused(const std::string& name, int except);
    int SelectorTwin(const std::string& name) const;
    void Listed();

    AppState& state_;
    const EditBox& edit_;
    Ui& ui_;
    Sound& sound_;
    DatabaseReading& reading_;
    StringList names_;
    bool databaseOpened_ = false;
    std::function<void()> redraw_;
};

}  // namespace lp
