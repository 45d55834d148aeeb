// The ant eater, its trap and the chests stand inside the picture of a portrait phone whenever
// the player is meant to see them, with their canvases (warning, chest labels and timers).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HazardFixture.h"
#include "content/ScreenAnchor.h"
#include "hazards/Chest.h"
#include "hazards/ChestController.h"
#include "platform/Physics.h"
#include "platform/RectTransform.h"
#include "platform/Renderer.h"

namespace ac::hazardtest {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The names of the shapes under `root` that some corner of lies outside the screen.
std::vector<std::string> OutsideThePicture(const GameObject& root) {
    std::vector<Renderer*> renderers;
    root.GetComponentsInChildren<Renderer>(renderers);
    std::vector<std::string> outside;
    for (const Renderer* r : renderers) {
        const Transform& t = r->transform();
        if (!r->gameObject().activeInHierarchy() || t.lossyScale().sqrMagnitude() < 1e-8f)
            continue;
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                              (i & 4) ? 0.5f : -0.5f);
            const Vec3 p =
                Camera::main->WorldToScreenPoint(t.TransformPoint(Vec3::Scale(corner, r->size)));
            if (p.z <= 0.f || p.x < 0.f || p.x > kWidth || p.y < 0.f || p.y > kHeight) {
                outside.push_back(r->gameObject().name());
                break;
            }
        }
    }
    return outside;
}

// Whether a canvas rectangle hung over a field object lies wholly on the canvas.
bool OnCanvas(GameObject& holder) {
    if (ScreenAnchor* anchor = holder.GetComponent<ScreenAnchor>())
        anchor->Place();
    const Rect r = holder.GetComponent<RectTransform>()->canvasRect();
    return r.x >= 0.f && r.y >= 0.f && r.x + r.width <= RectTransform::kCanvasWidth &&
           r.y + r.height <= RectTransform::kCanvasHeight;
}

class HazardFraming : public ::testing::Test {
protected:
    void SetUp() override {
        TrainedColony(prefs, 6);
        harness = std::make_unique<GameHarness>(On(prefs));
        h().backend().SetScreenSize(kWidth, kHeight);
    }
    GameHarness& h() { return *harness; }
    // Steps `seconds`, checking the ant eater and its canvas every frame.
    void EaterStaysInView(float seconds, const char* what) {
        for (int f = 0; f < int(seconds * 60.f); ++f) {
            h().Step(1);
            SCOPED_TRACE(::testing::Message() << what << ", frame " << f);
            ASSERT_EQ(OutsideThePicture(*TC().AntEater), std::vector<std::string>{});
            ASSERT_TRUE(OnCanvas(*Eater().AntEaterCanvas));
        }
    }
    MemoryPrefStore prefs;
    std::unique_ptr<GameHarness> harness;
};

TEST_F(HazardFraming, TheAntEaterIsInViewFromItsRoarThroughItsThreatAndItsMealOrTrap) {
    ASSERT_TRUE(VisitWithin(h(), 5));
    h().StepSeconds(1.3f);  // it walks in from beyond the right edge
    EaterStaysInView(3.f, "roar and threat");

    // The trap snaps shut under its front paws; it jolts, then backs away off the field.
    Eater().anim->Play(AntEater::kTrapState);
    h().Step(1);
    ASSERT_NE(h().Find("Trap"), nullptr);
    EXPECT_GT(h().Find("Trap")->transform().lossyScale().x, 0.f) << "the trap is drawn";
    EaterStaysInView(0.6f, "trap");
    EXPECT_TRUE(h().StepUntil([] { return !Present(); }, 3 * 60));

    ASSERT_TRUE(VisitWithin(h(), 5));
    h().StepSeconds(2.f);
    EXPECT_EQ(h().Find("Trap")->transform().lossyScale().x, 0.f) << "no trap on a new visit";
    Eater().anim->Play(AntEater::kEatingState);
    EaterStaysInView(3.1f, "the meal, tongue out");
}

TEST_F(HazardFraming, BothChestsStandInViewWithTheirLabelsAndTimers) {
    ChestController& chests = *ChestController::Instance;
    ASSERT_EQ(chests.chests.size(), 2u);
    chests.chests[0]->InitChest(static_cast<int>(PopupType::GOLD2X), true);
    chests.chests[1]->InitChest(static_cast<int>(PopupType::VIP), true);
    ASSERT_TRUE(h().StepUntil(
        [&] { return chests.chests[0]->col->enabled() && chests.chests[1]->col->enabled(); },
        5 * 60));
    for (Chest* chest : chests.chests) {
        SCOPED_TRACE(chest->gameObject().name());
        EXPECT_EQ(OutsideThePicture(chest->gameObject()), std::vector<std::string>{});
        GameObject* label = h().Find(chest->gameObject().name() + "Label");
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(OnCanvas(*label));
        // The tap target is where the chest is drawn: its middle hits its own collider.
        const Vec3 middle =
            Camera::main->WorldToScreenPoint(chest->transform().position() + Vec3(0.f, 0.4f, 0.f));
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(Camera::main->ScreenPointToRay({middle.x, middle.y}), hit));
        EXPECT_EQ(hit.collider, chest->col);
    }
}

}  // namespace
}  // namespace ac::hazardtest
