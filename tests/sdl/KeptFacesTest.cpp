// The field's faces are taken from the frame before for every shape that stayed as it was: the
// picture must follow every change all the same, and equal the one a fresh renderer draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OffscreenSceneTest.h"
#include "colony/MoveAnt.h"
#include "platform/Engine.h"
#include "platform/MemoryPrefStore.h"
#include "platform/Physics.h"
#include "platform/Renderer.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlOffscreen.h"
#include "platform/sdl/SdlRenderer.h"
#include "state/SaveKeys.h"
#include "support/GameHarness.h"

namespace ac {
namespace {

// The changes in the second test are plain function pointers that see the scene only through the
// fixture handed to them, so what they touch must be public here. The constructor draws nothing
// itself: the running renderer's first picture is the one a test asks for.
class KeptFacesTest : public OffscreenSceneTest {
public:
    KeptFacesTest() {
        Shape("Ground", MeshShape::Box, {0.f, -0.05f, 0.f}, {30.f, 0.1f, 30.f}, {0.5f, 0.5f, 0.5f});
        // The centres stand at x = -1.5, -0.5, 0.5 and 1.5 and each block is 1 wide, so neighbours
        // meet exactly at x = -1, 0 and 1.
        for (int i = 0; i < 4; ++i) {
            // A row of blocks standing against each other, so that some faces are covered.
            Shape("Block", MeshShape::Box, {-1.5f + static_cast<float>(i), 0.5f, 2.f},
                  {1.f, 1.f, 1.f}, {0.8f, 0.2f, 0.1f});
        }
        ball_ = &Shape("Ball", MeshShape::Sphere, {0.f, 0.6f, 0.f}, {1.f, 1.f, 1.f},
                       {0.2f, 0.3f, 0.9f});
        ball_->GetComponent<Renderer>()->castShadow = true;
        // The ground's top lies at y = -0.05 + 0.05 = 0, so this flat, see-through disc is held
        // 0.01 above it.
        Shape("Disc", MeshShape::Cylinder, {1.5f, 0.01f, -1.f}, {1.f, 0.f, 1.f},
              {0.f, 0.f, 0.f, 0.4f});
        PlaceCamera({0.f, 8.f, -7.f});
        engine_.Step();
        // Chosen before any picture is taken. Fresh reads the same choice, so both pictures are
        // filled the same way and can be compared byte for byte.
        UseOwnFill();
    }
    // Gives the first object of that name in the engine's list, skipping null entries: all four
    // blocks are called "Block", and a caller gets just one of them. The result is null when no
    // name matches, and the changes below use it unchecked, so they rely on the names set in the
    // constructor.
    GameObject* Find(const char* name) {
        for (GameObject* g : engine_.objects()) {
            if (g && g->name() == name)
                return g;
        }
        return nullptr;
    }

    GameObject* ball_ = nullptr;
};

TEST_F(KeptFacesTest, AStillSceneDrawsTheSamePictureFrameAfterFrame) {
    // The first picture is drawn with nothing kept yet; the three after it are the ones that can
    // reuse faces.
    const std::vector<uint8_t> first = Kept();
    EXPECT_EQ(first, Fresh());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Kept(), first);
}

TEST_F(KeptFacesTest, EveryChangeOfAShapeOrTheViewShowsAtOnce) {
    // The changes add up, since none is undone: the ball is still moved, turned and scaled when it
    // becomes a cone. Order matters, because every step must alter the picture. Hiding the ball
    // therefore comes after all its other changes, which would not show on a hidden shape.
    const struct {
        const char* what;
        void (*change)(KeptFacesTest& t);
    } changes[] = {
        {"a shape moved",
         [](KeptFacesTest& t) {
             t.ball_->transform().SetPosition({0.4f, 0.6f, 0.3f});
         }},
        {"a shape turned",
         [](KeptFacesTest& t) { t.ball_->transform().SetRotation(Quat::Euler(0.f, 40.f, 0.f)); }},
        {"a shape's transform scaled",
         [](KeptFacesTest& t) {
             t.ball_->transform().SetLocalScale({1.2f, 0.7f, 1.f});
         }},
        {"a shape resized",
         [](KeptFacesTest& t) {
             t.ball_->GetComponent<Renderer>()->size = {1.4f, 0.8f, 1.f};
         }},
        {"a shape recoloured",
         [](KeptFacesTest& t) {
             t.ball_->GetComponent<Renderer>()->material().color = {0.9f, 0.9f, 0.1f};
         }},
        {"a block made see-through, uncovering its faces",
         [](KeptFacesTest& t) {
             t.Find("Block")->GetComponent<Renderer>()->material().color = {0.8f, 0.2f, 0.1f, 0.5f};
         }},
        {"a shape of another kind",
         [](KeptFacesTest& t) { t.ball_->GetComponent<Renderer>()->shape = MeshShape::Cone; }},
        {"its shadow left out",
         [](KeptFacesTest& t) { t.ball_->GetComponent<Renderer>()->castShadow = false; }},
        {"a block taken away, uncovering its neighbours' faces",
         [](KeptFacesTest& t) { t.Find("Block")->SetActive(false); }},
        {"a shape added",
         [](KeptFacesTest& t) {
             t.Shape("New", MeshShape::Box, {-2.f, 0.3f, -1.f}, {0.6f, 0.6f, 0.6f},
                     {0.1f, 0.8f, 0.8f});
         }},
        {"a shape hidden", [](KeptFacesTest& t) { t.ball_->SetActive(false); }},
        {"the camera moved",
         [](KeptFacesTest& t) {
             t.camera_->transform().SetPosition({1.f, 7.f, -7.f});
         }},
    };
    ExpectEachChangeShows(*this, changes);
}

// The game itself, its colony walking: each frame drawn after the frames before, with the faces,
// the ground and the texts they kept, equals the frame drawn afresh.
TEST(KeptFacesGameTest, TheWalkingColonysFramesEqualFramesDrawnAfresh) {
    MemoryPrefStore prefs;
    // Stored before the harness is built, which is given this store through its options.
    prefs.SetInt(std::string(SaveKeys::AntCountWorld) + "0", 20);
    GameHarnessOptions options;
    options.prefs = &prefs;
    GameHarness harness(options);
    harness.backend().SetScreenSize(540, 960);
    SdlOffscreen target(540, 960);
    SdlRenderer running(target.renderer());
    // The fresh renderers below are set the same way, as the pictures must match exactly.
    running.DrawTrianglesInto(target.surface(), nullptr);
    // Counts the active ants whose z is beyond 1; each true condition adds one to the sum.
    auto antsOut = [&harness] {
        int n = 0;
        for (GameObject* g : harness.engine().objects()) {
            n += g && g->activeInHierarchy() && g->GetComponent<MoveAnt>() &&
                 g->transform().position().z > 1.f;
        }
        return n;
    };
    // Without ten ants out there would be little movement to test, so the test stops here if they
    // don't come within the limit of 3600.
    ASSERT_TRUE(harness.StepUntil([&] { return antsOut() >= 10; }, 3600));
    for (int frame = 0; frame < 12; ++frame) {
        harness.Step();
        running.Draw(harness.engine());
        // The running renderer draws all twelve frames, but only frames 2, 5, 8 and 11 are
        // compared, so what it keeps has passed through frames in between.
        if (frame % 3 != 2)
            continue;
        SCOPED_TRACE(frame);
        SdlOffscreen fresh(540, 960);
        SdlRenderer drawn(fresh.renderer());
        drawn.DrawTrianglesInto(fresh.surface(), nullptr);
        drawn.Draw(harness.engine());
        EXPECT_EQ(target.ReadRgba(), fresh.ReadRgba());
    }
}

}  // namespace
}  // namespace ac
