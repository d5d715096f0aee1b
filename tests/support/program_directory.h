#pragma once
// A fixture for the tests that work in a program directory: a fresh one with
// the folders start-up makes (QWK, REP, WORK, BACKUPS, OUTBOX), and the state
// pointed at it with its paths at their defaults below it.

#include <gtest/gtest.h>

#include "formats/settings.h"
#include "state/app_state.h"
#include "support/temp_dir.h"

namespace lp::test {

class ProgramDirectoryTest : public ::testing::Test {
protected:
    ProgramDirectoryTest() {
        state.programDirectory = dir.path();
        SetPathDefaults(state.paths(), dir.path());
        for (const char* folder : {"QWK", "REP", "WORK", "BACKUPS", "OUTBOX"}) dir.MakeDir(folder);
    }

    TempDir dir;
    AppState state;
};

}  // namespace lp::test
