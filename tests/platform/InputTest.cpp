/*
 * Feeds touches and back key presses into the static Input and checks what can be read from it as
 * the engine steps. An event shows at once, and each engine step then moves touches on: a new or
 * moved one becomes stationary, an ended one disappears. Components polling in Update stand in for
 * game code where it matters which frame sees what.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/MemoryPrefStore.h"
#include "platform/headless/HeadlessBackend.h"

namespace ac {
namespace {

class InputTest : public ::testing::Test {
protected:
    // Input is static and outlives the fixture, so it is cleared on both sides: a finger left down
    // by one test would otherwise raise the touch count of the next.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    MemoryPrefStore prefs;
    HeadlessBackend backend;
    // The engine is given pointers to the two members above, so it must stay declared after them:
    // they are then built before it and destroyed after it.
    Engine engine{EngineServices{&prefs, &backend, nullptr, 1}};
};

TEST_F(InputTest, ATouchGoesThroughItsPhasesFrameByFrame) {
    Input::BeginTouch(3, {100.f, 200.f});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    engine.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Input::MoveTouch(3, {110.f, 190.f});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(110.f, 190.f));
    engine.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Input::EndTouch(3, {120.f, 180.f});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(120.f, 180.f));
    engine.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ATapWithinOneFrameIsSeenAsBegunThenEnded) {
    // What game code reads in its Update, frame by frame.
    struct Reader : Component {
        std::vector<TouchPhase> seen;
        void Update() override {
            if (Input::touchCount() > 0)
                seen.push_back(Input::GetTouch(0).phase);
        }
    };
    Reader& reader = engine.CreateObject("reader").AddComponent<Reader>();
    Input::BeginTouch(0, {5.f, 5.f});
    Input::MoveTouch(0, {6.f, 6.f});
    Input::EndTouch(0, {7.f, 7.f});
    // Three frames give two entries: the end is held back for a later frame than the beginning, so
    // a component that polls once a frame misses neither.
    engine.StepFrames(3);
    EXPECT_EQ(reader.seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchesAreKeptPerFinger) {
    Input::BeginTouch(0, {1.f, 1.f});
    Input::BeginTouch(1, {2.f, 2.f});
    engine.Step();
    Input::EndTouch(0, {1.f, 1.f});
    Input::MoveTouch(1, {3.f, 3.f});
    Input::MoveTouch(7, {9.f, 9.f});  // no such finger: ignored
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    // Finger 0 drops out and finger 1 moves from index 1 to index 0. An index is thus no lasting
    // identity; fingerId is.
    engine.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);

    // An index past the last touch yields a placeholder touch instead of failing.
    const Touch none = Input::GetTouch(5);
    EXPECT_EQ(none.fingerId, -1);
    EXPECT_EQ(none.phase, TouchPhase::Canceled);
}

TEST_F(InputTest, TheBackKeyIsDownForOneFrame) {
    struct Reader : Component {
        int downFrames = 0;
        void Update() override { downFrames += Input::backKeyDown() ? 1 : 0; }
    };
    Reader& reader = engine.CreateObject("reader").AddComponent<Reader>();
    engine.Step();
    // Pressed between steps, after one frame without the key, so the count of 1 comes from the
    // three frames that follow.
    Input::PressBackKey();
    engine.StepFrames(3);
    EXPECT_EQ(reader.downFrames, 1);
    EXPECT_FALSE(Input::backKeyDown());
}

}  // namespace
}  // namespace ac
