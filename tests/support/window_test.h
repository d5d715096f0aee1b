#pragma once
// A real main window over a fresh program directory, offscreen, as the
// window tests start it: with the tagline file every start after the first
// has and, for the tests that read mail, a packet an earlier session left
// unpacked in WORK, which start-up is told to keep.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shell/main_window.h"
#include "support/qwk_writer.h"
#include "support/temp_dir.h"

namespace lp::test {

class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    void TearDown() override;

    // CONTROL.DAT and MESSAGES.DAT of these messages in WORK.
    void PacketInWork(const std::vector<TestMessage>& messages);
    // The window after its set-up. With a packet in WORK, start-up's
    // question whether to erase it is answered No.
    std::unique_ptr<MainWindow> Start();

    TempDir dir;
};

}  // namespace lp::test
