#pragma once
// The steps the main window is asked for whose subsystem is not built yet,
// in one place: each call site is real and reaches here, and does nothing
// until its subsystem replaces the line below. What is missing is read off
// this file, not found by a feature that silently does nothing.

namespace lp {

class NotBuiltYet {
public:
    // Waits for the packet's text files: welcome.* after opening a packet.
    void ShowWelcome() {}
    // Waits for the packet's text files: goodbye.* in the exit sequence.
    void ShowGoodbye() {}
};

}  // namespace lp
