/*
 * Checks that DrawInColour runs a drawing in the given colour and sets the earlier colour again
 * once the drawing returns, but not when it is left by an exception.
 */
#include <gtest/gtest.h>

#include <string>

#include "screen/graphics.h"
#include "system/console.h"
#include "test_platform.h"

namespace tutor {
namespace {

using testing::ProgramEnded;
using testing::TestPlatform;

class DrawInColourTest : public ::testing::Test {
protected:
    void SetUp() override { testing::ResetWithOpenScreen(); }
    TestPlatform platform;
};

TEST_F(DrawInColourTest, DrawsInTheColourAndPutsTheOneBeforeBack) {
    struct Case {
        int before;
        int during;
    };
    // The rounds share one screen and one pixel. From the second on, the colour drawn differs from
    // what the pixel held: 14 over 0, 2 over 14, 0 over 2.
    for (const Case c : {Case{3, 0}, Case{2, 14}, Case{14, 2}, Case{0, 0}}) {
        SCOPED_TRACE(std::to_string(c.before) + " then " + std::to_string(c.during));
        setcolor(c.before);
        // No case uses -1, so a drawing that is never called fails the check.
        int seen = -1;
        DrawInColour(c.during, [&] {
            seen = getcolor();
            line(0, 0, 0, 0);
        });
        EXPECT_EQ(seen, c.during);
        EXPECT_EQ(ScreenFrame().at(0, 0), c.during);
        EXPECT_EQ(getcolor(), c.before);
    }
}

TEST_F(DrawInColourTest, AProgramEndedInsideTheDrawingLeavesItsColour) {
    setcolor(3);
    EXPECT_THROW(DrawInColour(14, [] { WaitForKey(); }), ProgramEnded) << "no key is left";
    EXPECT_EQ(getcolor(), 14) << "the colour is put back only after a drawing that returns";
}

}  // namespace
}  // namespace tutor
