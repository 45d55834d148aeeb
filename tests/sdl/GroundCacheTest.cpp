// The ground layer is drawn once and copied while it stays the same: the picture must follow
// every change of the ground or the view all the same, and equal the one drawn afresh.
#include "platform/sdl/GroundCache.h"

#include <gtest/gtest.h>

#include <vector>

#include "OffscreenSceneTest.h"
#include "platform/Engine.h"
#include "platform/MemoryPrefStore.h"
#include "platform/Physics.h"
#include "platform/Renderer.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/FieldRenderer.h"
#include "platform/sdl/SdlOffscreen.h"
#include "platform/sdl/SdlRenderer.h"

namespace ac {
namespace {

class GroundCacheTest : public OffscreenSceneTest {
protected:
    GroundCacheTest() {
        ground_ = &Shape("Ground", {0.f, -0.05f, 0.f}, {30.f, 0.1f, 30.f}, {0.5f, 0.5f, 0.5f});
        Shape("Road", {0.f, 0.f, 1.f}, {1.f, 0.01f, 6.f}, {0.6f, 0.4f, 0.2f});
        GameObject& box = engine_.CreateObject("Box");
        box.transform().SetPosition({0.f, 0.5f, 0.f});
        box.AddComponent<Renderer>().castShadow = true;
        PlaceCamera({0.f, 10.f, -6.f});
        engine_.Step();
    }
    uint64_t Redraws() { return renderer_.field().groundCache().redraws(); }

    GameObject* ground_ = nullptr;
};

TEST_F(GroundCacheTest, TheKeptGroundIsCopiedWhileNothingChanges) {
    const std::vector<uint8_t> first = Kept();
    EXPECT_EQ(first, Fresh());
    const uint64_t drawn = Redraws();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Kept(), first);
    EXPECT_EQ(Redraws(), drawn) << "copied, not drawn again";
}

TEST_F(GroundCacheTest, EveryChangeOfTheGroundOrTheViewShowsAtOnce) {
    Kept();
    const struct {
        const char* what;
        void (*change)(GameObject& ground, GameObject& camera);
    } changes[] = {
        {"the ground's colour",
         [](GameObject& g, GameObject&) {
             g.GetComponent<Renderer>()->material().color = {0.2f, 0.6f, 0.3f};
         }},
        {"the camera",
         [](GameObject&, GameObject& c) {
             c.transform().SetPosition({1.f, 9.f, -6.f});
         }},
        {"the ground hidden", [](GameObject& g, GameObject&) { g.SetActive(false); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> before = Kept();
        c.change(*ground_, *camera_);
        engine_.Step();
        const std::vector<uint8_t> after = Kept();
        EXPECT_NE(after, before);
        EXPECT_EQ(after, Fresh());
    }
}

TEST_F(GroundCacheTest, ShapesMovingOverTheStillGroundLeaveItKept) {
    // A flat oval above the road, as an ant's shadow is: it is painted after the road and the
    // ground, and moves every frame while they stay. The running renderer fills straight into its
    // image, as the game does; the fresh one leaves all to SDL.
    renderer_.DrawTrianglesInto(target_.surface(), nullptr);
    GameObject& shadow = Shape("Shadow", {0.f, 0.02f, 0.f}, {0.8f, 0.f, 1.2f}, {0.f, 0.f, 0.f});
    shadow.GetComponent<Renderer>()->shape = MeshShape::Cylinder;
    shadow.GetComponent<Renderer>()->material().color = {0.f, 0.f, 0.f, 0.3f};
    engine_.Step();
    Kept();
    uint64_t drawn = 0;
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        shadow.transform().SetPosition({0.3f * static_cast<float>(frame), 0.02f, 0.5f});
        engine_.Step();
        const std::vector<uint8_t> kept = Kept();
        EXPECT_EQ(kept, Fresh());
        if (frame == 1)
            drawn = Redraws();
    }
    EXPECT_EQ(Redraws(), drawn) << "the still ground is kept while the oval moves";
}

TEST_F(GroundCacheTest, AForgottenGroundIsDrawnAgain) {
    Kept();
    const uint64_t drawn = Redraws();
    renderer_.field().ForgetKeptGround();
    Kept();
    EXPECT_EQ(Redraws(), drawn + 1);
}

}  // namespace
}  // namespace ac
