#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/Animator.h"
#include "platform/AnimatorSystem.h"

namespace ac {
namespace {

using testing::EngineTest;

// With poses off an animator still runs its states and events; only the object stays put.
TEST_F(EngineTest, AnimatorsWithoutPosesKeepTheirStatesAndEvents) {
    for (bool poses : {true, false}) {
        SCOPED_TRACE(poses ? "poses" : "no poses");
        engine.GetSystem<AnimatorSystem>().SetApplyPoses(poses);
        int events = 0;
        auto controller = std::make_shared<AnimatorController>();
        AnimatorState slide;
        slide.name = "Slide";
        slide.clip.name = "Slide";
        slide.clip.length = 1.f;
        AnimationTrack track;
        track.property = AnimationTrack::Property::LocalPosition;
        track.keys = {{0.f, Vec3{0, 0, 0}, {}}, {1.f, Vec3{1, 0, 0}, {}}};
        slide.clip.tracks.push_back(track);
        slide.clip.events.push_back({0.5f, [&events] { ++events; }});
        controller->states.push_back(slide);
        GameObject& g = engine.CreateObject(poses ? "posed" : "still");
        Animator& animator = g.AddComponent<Animator>();
        animator.SetController(controller);
        engine.StepFrames(45);
        EXPECT_EQ(events, 1);
        EXPECT_NEAR(animator.normalizedTime(), 0.75f, 0.02f);
        if (poses) {
            EXPECT_GT(g.transform().localPosition().x, 0.6f);
        } else {
            EXPECT_EQ(g.transform().localPosition().x, 0.f);
        }
    }
}

}  // namespace
}  // namespace ac
