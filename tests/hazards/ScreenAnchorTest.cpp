// A rectangle hung over a field object stands over it, however the object, the camera or the
// screen changed since it was last placed.
#include <gtest/gtest.h>

#include <functional>

#include "content/ScreenAnchor.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/MemoryPrefStore.h"
#include "platform/Physics.h"
#include "platform/Quat.h"
#include "platform/RectTransform.h"
#include "platform/headless/HeadlessBackend.h"

namespace ac {
namespace {

// Checks where an anchor puts its rectangle, using a bare engine with one camera and one chest
// transform instead of the whole game. No frame is stepped: PlacedAt calls Place itself and reads
// the resulting position. The reference is a second anchor, newly made with the same target and
// offset, so anything the older one wrongly keeps from an earlier placement shows up as a
// difference.
class ScreenAnchorTest : public ::testing::Test {
protected:
    ScreenAnchorTest() {
        GameObject& eye = engine.CreateObject("Main Camera");
        eye.transform().SetPosition({0.f, 10.f, -10.f});
        eye.transform().LookAt(Vec3::zero());
        camera = &eye.AddComponent<Camera>();
        chest = &engine.CreateObject("Chest").transform();
        chest->SetPosition({1.f, 0.f, 2.f});
        anchor = &Hang("Label");
    }
    // The rectangle is added before the anchor here; ARectangleAddedLaterIsPlaced covers the other
    // order.
    ScreenAnchor& Hang(const char* name) {
        GameObject& holder = engine.CreateObject(name);
        holder.AddComponent<RectTransform>();
        ScreenAnchor& a = holder.AddComponent<ScreenAnchor>();
        a.target = chest;
        a.offset = {0.f, 0.5f, 0.f};
        return a;
    }
    static Vec2 PlacedAt(ScreenAnchor& a) {
        a.Place();
        return a.gameObject().GetComponent<RectTransform>()->anchoredPosition;
    }
    // Where an anchor that was never placed puts its rectangle now.
    Vec2 FreshlyPlaced() {
        ScreenAnchor& fresh = Hang("Fresh");
        fresh.target = anchor->target;
        fresh.offset = anchor->offset;
        const Vec2 at = PlacedAt(fresh);
        // The position was copied out above, so the helper object can go and leaves no extra
        // anchors behind between changes.
        engine.Destroy(fresh.gameObject());
        return at;
    }

    // The engine holds pointers to the store and the backend, so both are declared before it: they
    // are built first and destroyed last.
    MemoryPrefStore prefs;
    HeadlessBackend backend;
    Engine engine{EngineServices{&prefs, &backend, nullptr, 1}};
    Camera* camera = nullptr;
    Transform* chest = nullptr;
    ScreenAnchor* anchor = nullptr;
};

TEST_F(ScreenAnchorTest, FollowsEveryChangeOfWhatItIsPlacedFrom) {
    const Vec2 first = PlacedAt(*anchor);
    // A second placement with the same inputs must not drift.
    EXPECT_EQ(PlacedAt(*anchor), first) << "nothing changed";

    struct Change {
        const char* what;
        std::function<void()> make;
        bool moves = true;  // the rectangle lands somewhere else
    };
    // The changes run in this order and add up, each starting from the state the one before left.
    // The captures are by reference, so every step acts on the live objects.
    const Change changes[] = {
        {"the object moves",
         [&] {
             chest->SetPosition({-2.f, 0.f, 1.f});
         }},
        {"the object's parent moves",
         [&] {
             // Only the cart is moved after the chest is hung on it. The anchor has to notice the
             // chest's new place in the world although the chest's own position was not set.
             Transform& cart = engine.CreateObject("Cart").transform();
             chest->SetParent(&cart, true);
             cart.SetPosition({0.5f, 0.f, 0.f});
         }},
        {"the offset changes",
         [&] {
             anchor->offset = {0.f, 1.5f, 0.f};
         }},
        {"the camera moves",
         [&] {
             camera->transform().SetPosition({1.f, 12.f, -9.f});
         }},
        {"the camera turns",
         [&] {
             camera->transform().LookAt({0.5f, 0.f, 0.5f});
         }},
        {"the camera's holder turns",
         [&] {
             // Turned where the camera stands: only its turn changes.
             Transform& rig = engine.CreateObject("Rig").transform();
             // The rig must stand at the camera before it becomes its parent. Otherwise turning it
             // would swing the camera around the rig and change its position too, and the case
             // would no longer test the turn alone.
             rig.SetPosition(camera->transform().position());
             camera->transform().SetParent(&rig, true);
             rig.SetRotation(Quat::Euler({0.f, 15.f, 0.f}));
         }},
        {"the field of view widens", [&] { camera->fieldOfView = 75.f; }},
        {"the screen turns", [&] { backend.SetScreenSize(1920, 1080); }},
        {"the rectangle was moved by hand",
         [&] {
             // None of the anchor's inputs change here, only its result is overwritten. Place must
             // still write it again, so the rectangle returns to where it was, and the entry is
             // marked as not moving.
             anchor->gameObject().GetComponent<RectTransform>()->anchoredPosition = {3.f, 4.f};
         },
         false},
    };
    Vec2 before = first;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.make();
        const Vec2 expected = FreshlyPlaced();
        const Vec2 placed = PlacedAt(*anchor);
        // Compared exactly, since both anchors work from the same inputs.
        EXPECT_EQ(placed.x, expected.x);
        EXPECT_EQ(placed.y, expected.y);
        if (c.moves) {
            // Makes sure the change really shifts the rectangle, as a change without effect would
            // prove nothing. One coordinate may stay the same, but not both.
            EXPECT_FALSE(placed.x == before.x && placed.y == before.y) << "it moved with it";
        }
        before = placed;
    }
}

TEST_F(ScreenAnchorTest, EachAnchorKeepsToItsOwnObject) {
    ScreenAnchor& other = Hang("Other");
    Transform& second = engine.CreateObject("Second chest").transform();
    second.SetPosition({-3.f, 0.f, 4.f});
    other.target = &second;
    const Vec2 mine = PlacedAt(*anchor);
    const Vec2 theirs = PlacedAt(other);
    EXPECT_FALSE(mine.x == theirs.x && mine.y == theirs.y);
    // Each anchor is placed again after the other, so a result shared between them would show
    // here.
    EXPECT_EQ(PlacedAt(*anchor).x, mine.x);
    EXPECT_EQ(PlacedAt(other).x, theirs.x);
}

// An anchor on an object that gets its rectangle only later places that one from then on.
TEST_F(ScreenAnchorTest, ARectangleAddedLaterIsPlaced) {
    GameObject& holder = engine.CreateObject("Late");
    ScreenAnchor& late = holder.AddComponent<ScreenAnchor>();
    late.target = chest;
    late.offset = anchor->offset;
    // Placing without a rectangle must do no harm, and the anchor must not remember that there was
    // none: the next call has to find the one added in between.
    late.Place();
    RectTransform& rect = holder.AddComponent<RectTransform>();
    late.Place();
    // The fixture's anchor has the same target and offset, so it gives the expected place.
    const Vec2 expected = PlacedAt(*anchor);
    EXPECT_EQ(rect.anchoredPosition.x, expected.x);
    EXPECT_EQ(rect.anchoredPosition.y, expected.y);
}

}  // namespace
}  // namespace ac
