#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/MemoryPrefStore.h"
#include "platform/Physics.h"
#include "platform/headless/HeadlessBackend.h"

namespace ac {
namespace {

// A camera above and behind the origin, looking at it, on a 1080 x 1920 screen.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        GameObject& g = engine.CreateObject("Main Camera");
        g.transform().SetPosition({0.f, 10.f, -10.f});
        g.transform().LookAt(Vec3::zero());
        camera = &g.AddComponent<Camera>();
    }
    BoxCollider& MakeBox(const char* name, const Vec3& pos, int layer = Layers::Default) {
        GameObject& g = engine.CreateObject(name);
        g.transform().SetPosition(pos);
        g.SetLayer(layer);
        return g.AddComponent<BoxCollider>();
    }
    Ray CentreRay() const { return camera->ScreenPointToRay({540.f, 960.f}); }

    MemoryPrefStore prefs;
    HeadlessBackend backend;
    Engine engine{EngineServices{&prefs, &backend, nullptr, 1}};
    Camera* camera = nullptr;
};

TEST_F(PhysicsTest, RayThroughTheScreenCentreHitsTheBoxInFrontOnly) {
    BoxCollider& front = MakeBox("front", Vec3::zero());
    MakeBox("aside", {5.f, 0.f, 0.f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(CentreRay(), hit));
    EXPECT_EQ(hit.collider, &front);
    // The ray comes down at 45 degrees onto the box's top face at y = 0.5.
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-3f);
    EXPECT_NEAR(hit.distance, Vec3::Distance(CentreRay().origin, hit.point), 1e-3f);

    // A touch near the screen's left edge passes left of the box.
    EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay({20.f, 960.f}), hit));
    EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(PhysicsTest, NearestHitWinsAndTheLayerMaskFilters) {
    BoxCollider& nearBox = MakeBox("near", {0.f, 5.f, -5.f}, Layers::Food);
    BoxCollider& farBox = MakeBox("far", Vec3::zero(), Layers::Ant);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(CentreRay(), hit));
    EXPECT_EQ(hit.collider, &nearBox);
    ASSERT_TRUE(Physics::Raycast(CentreRay(), hit, 1000.f, 1u << Layers::Ant));
    EXPECT_EQ(hit.collider, &farBox);
    EXPECT_FALSE(Physics::Raycast(CentreRay(), hit, 1000.f, 1u << Layers::UI));
    EXPECT_FALSE(Physics::Raycast(CentreRay(), hit, 5.f)) << "both lie beyond 5 units";
}

TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsAreNotHit) {
    BoxCollider& nearBox = MakeBox("near", {0.f, 5.f, -5.f});
    BoxCollider& farBox = MakeBox("far", Vec3::zero());
    RaycastHit hit;
    nearBox.SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(CentreRay(), hit));
    EXPECT_EQ(hit.collider, &farBox);
    nearBox.SetEnabled(true);
    nearBox.gameObject().SetActive(false);
    ASSERT_TRUE(Physics::Raycast(CentreRay(), hit));
    EXPECT_EQ(hit.collider, &farBox);
    farBox.gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast(CentreRay(), hit));
}

TEST_F(PhysicsTest, TheBoxFollowsItsObjectsScaleAndCentre) {
    // Looking straight down the z axis from the origin.
    const Ray ray{{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}};
    GameObject& parent = engine.CreateObject("parent");
    parent.transform().SetLocalScale({4.f, 4.f, 4.f});
    GameObject& child = engine.CreateObject("child", &parent.transform());
    child.transform().SetLocalPosition({0.f, 0.f, 10.f});  // world z = 40
    BoxCollider& box = child.AddComponent<BoxCollider>();
    box.center = {0.f, 0.f, -1.f};  // world z = 36, half size 2
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 34.f, 1e-3f);

    box.center = {1.f, 0.f, 0.f};  // spans world x 2..6: beside the ray
    EXPECT_FALSE(Physics::Raycast(ray, hit));
}

TEST_F(PhysicsTest, ARayFromInsideABoxDoesNotHitIt) {
    MakeBox("around", Vec3::zero()).size = {10.f, 10.f, 10.f};
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}}, hit));
}

TEST_F(PhysicsTest, OfBoxesAtTheSameDistanceTheFirstOnTheFieldIsHitAndAGoneBoxIsNot) {
    // Two boxes in the same place: the ray meets both at once, and the one made first is the hit;
    // a nearer box on a layer the mask leaves out changes nothing.
    BoxCollider& first = MakeBox("first", Vec3::zero());
    BoxCollider& second = MakeBox("second", Vec3::zero());
    MakeBox("nearer, other layer", {0.f, 5.f, -5.f}, Layers::Food);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(CentreRay(), hit, 1000.f, 1u << Layers::Default));
    EXPECT_EQ(hit.collider, &first);
    first.SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(CentreRay(), hit, 1000.f, 1u << Layers::Default));
    EXPECT_EQ(hit.collider, &second);
    first.SetEnabled(true);

    // A box whose object is on its way out is passed over at once, and gone once destroyed.
    engine.Destroy(first.gameObject());
    ASSERT_TRUE(Physics::Raycast(CentreRay(), hit, 1000.f, 1u << Layers::Default));
    EXPECT_EQ(hit.collider, &second);
    engine.Step();
    engine.Destroy(second.gameObject());
    engine.Step();
    EXPECT_FALSE(Physics::Raycast(CentreRay(), hit, 1000.f, 1u << Layers::Default));
}

TEST_F(PhysicsTest, AnotherEnginesBoxesAreNotOnThisField) {
    BoxCollider& here = MakeBox("here", {0.f, 0.f, 0.f});
    RaycastHit hit;
    {
        MemoryPrefStore otherPrefs;
        HeadlessBackend otherBackend;
        Engine other{EngineServices{&otherPrefs, &otherBackend, nullptr, 1}};
        GameObject& g = other.CreateObject("there");
        g.transform().SetPosition({0.f, -5.f, 5.f});  // farther along the same ray
        BoxCollider& there = g.AddComponent<BoxCollider>();
        // The other engine is the running one while it lives: only its own box is on its field.
        ASSERT_TRUE(Physics::Raycast(CentreRay(), hit));
        EXPECT_EQ(hit.collider, &there);
    }
    ASSERT_TRUE(Physics::Raycast(CentreRay(), hit));
    EXPECT_EQ(hit.collider, &here);
}

TEST_F(PhysicsTest, ScreenPointsAndWorldPointsAgree) {
    const Vec3 origin = camera->WorldToScreenPoint(Vec3::zero());
    EXPECT_NEAR(origin.x, 540.f, 1e-2f);
    EXPECT_NEAR(origin.y, 960.f, 1e-2f);
    EXPECT_NEAR(origin.z, Vec3::Distance({0.f, 10.f, -10.f}, Vec3::zero()), 1e-3f);

    // Farther along the field is higher on the screen: a smaller y from the top.
    EXPECT_LT(camera->WorldToScreenPoint({0.f, 0.f, 3.f}).y, origin.y);
    EXPECT_GT(camera->WorldToScreenPoint({3.f, 0.f, 0.f}).x, origin.x);
    EXPECT_LT(camera->WorldToScreenPoint({0.f, 20.f, -20.f}).z, 0.f) << "behind the camera";

    // The ray through a point's projection passes through the point.
    const Vec3 world{2.f, 0.5f, 3.f};
    const Vec3 s = camera->WorldToScreenPoint(world);
    const Ray ray = camera->ScreenPointToRay({s.x, s.y});
    const Vec3 toPoint = world - ray.origin;
    const Vec3 closest = ray.origin + ray.direction * Vec3::Dot(toPoint, ray.direction);
    EXPECT_NEAR(Vec3::Distance(closest, world), 0.f, 1e-3f);
}

TEST_F(PhysicsTest, MainCameraIsTheLatestAndClearsWhenDestroyed) {
    EXPECT_EQ(Camera::main, camera);
    Camera& second = engine.CreateObject("second").AddComponent<Camera>();
    EXPECT_EQ(Camera::main, &second);
    engine.Destroy(camera->gameObject());
    engine.Step();
    EXPECT_EQ(Camera::main, &second) << "destroying another camera leaves main alone";
    engine.Destroy(second.gameObject());
    engine.Step();
    EXPECT_EQ(Camera::main, nullptr);
}

}  // namespace
}  // namespace ac
