/*
 * Uses the headless backend as a plain recorder: state set through it reads back unchanged, and
 * opened addresses and played sounds pile up in lists until they are cleared.
 */
#include <gtest/gtest.h>

#include "platform/Audio.h"
#include "platform/headless/HeadlessBackend.h"

namespace ac {
namespace {

TEST(HeadlessBackend, ReportsWhatItIsToldAndRecordsRequests) {
    HeadlessBackend b;
    EXPECT_EQ(b.reachability(), NetworkReachability::ReachableViaLocalArea);
    EXPECT_EQ(b.screenWidth(), 1080);
    EXPECT_EQ(b.screenHeight(), 1920);
    EXPECT_EQ(b.targetFrameRate(), -1);
    EXPECT_FALSE(b.keepScreenAwake());

    b.SetReachability(NetworkReachability::NotReachable);
    b.SetScreenSize(720, 1280);
    b.SetTargetFrameRate(60);
    b.SetKeepScreenAwake(true);
    EXPECT_EQ(b.reachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(b.screenWidth(), 720);
    EXPECT_EQ(b.screenHeight(), 1280);
    EXPECT_EQ(b.targetFrameRate(), 60);
    EXPECT_TRUE(b.keepScreenAwake());

    // The second address holds an unescaped space; both are accepted and kept in call order,
    // exactly as passed.
    EXPECT_TRUE(b.OpenURL("market://details?id=x"));
    EXPECT_TRUE(b.OpenURL("https://example.org/a b"));
    EXPECT_EQ(b.openedUrls(),
              (std::vector<std::string>{"market://details?id=x", "https://example.org/a b"}));

    AudioClip clip;
    clip.name = "roar";
    b.PlaySound(clip, 0.5f);
    ASSERT_EQ(b.sounds().size(), 1u);
    EXPECT_EQ(b.sounds()[0].frame, -1) << "no engine runs";
    // One call empties both lists, and each held entries a moment ago, so neither check below
    // passes by default.
    b.ClearRecords();
    EXPECT_TRUE(b.sounds().empty());
    EXPECT_TRUE(b.openedUrls().empty());
}

}  // namespace
}  // namespace ac
