#include <gtest/gtest.h>

#include "platform/Debug.h"

namespace ac {
namespace {

// The game switches the log off at start; a developer's switch keeps it on whatever the game says.
TEST(DebugLogTest, TheGameSwitchesTheLogOffUnlessTheDeveloperKeepsItOn) {
    Debug::SetCapture(true);
    Debug::ClearCaptured();
    Debug::SetEnabled(false);
    Debug::Log("hidden ", 1);
    EXPECT_FALSE(Debug::Contains("hidden"));

    Debug::SetKeepOn(true);
    Debug::SetEnabled(false);
    EXPECT_TRUE(Debug::enabled());
    Debug::Log("kept ", 2);
    EXPECT_TRUE(Debug::Contains("kept 2"));

    Debug::SetKeepOn(false);
    EXPECT_FALSE(Debug::enabled());
    Debug::SetEnabled(true);
    Debug::SetCapture(false);
    Debug::ClearCaptured();
}

}  // namespace
}  // namespace ac
