// A GoogleTest fixture for the tests that run the engine on files: a fresh run's state, and a
// fresh folder made the current one for the test (the tutor opens its files by name there) and
// left again after it.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include "fixture_course.h"
#include "lesson/tutor_state.h"

namespace tutor::testing {

class FolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTutorState();
        ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(::chdir("/"), 0); }
    TempDir dir;
};

}  // namespace tutor::testing
