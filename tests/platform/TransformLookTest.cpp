/*
 * Checks that turning a transform toward a point gives the same result through both forms of
 * LookAt, whatever is done to it between the turn and the first read. A table supplies the step in
 * between, and a pair of objects goes through it side by side, each with a child that shows the
 * turn in its world position. A second test compares one turn with values worked out by hand,
 * since the pair alone could only show that the two forms agree.
 */
#include <gtest/gtest.h>

#include <functional>

#include "EngineFixture.h"

namespace ac {
namespace {

using ac::testing::EngineTest;

// Two objects at the same place, one turned with LookAt(target) and one with the explicit
// LookAt(target, up), then treated alike: every read of either must give the same values.
struct LookCase {
    const char* name;
    std::function<void(Transform&, Transform& parent)> after;  // what happens after the turns
};

TEST_F(EngineTest, ATurnToAPointReadsTheSameWhateverHappensBeforeTheRead) {
    const LookCase cases[] = {
        {"nothing", [](Transform&, Transform&) {}},
        {"another turn",
         [](Transform& t, Transform&) {
             // A later turn has to replace the earlier ones completely, with nothing of them left
             // in the result.
             t.LookAt({-2.f, 0.f, 1.f});
         }},
        {"a turn toward its own place (ignored)",
         [](Transform& t, Transform&) { t.LookAt(t.position()); }},
        {"a move",
         [](Transform& t, Transform&) {
             t.SetPosition({0.5f, 0.f, -3.f});
         }},
        {"a local turn",
         [](Transform& t, Transform&) {
             t.Rotate({10.f, 20.f, 30.f});
         }},
        {"a new rotation",
         [](Transform& t, Transform&) { t.SetLocalRotation(Quat::Euler(0.f, 45.f, 0.f)); }},
        {"a parent, keeping the world placement",
         [](Transform& t, Transform& parent) { t.SetParent(&parent, true); }},
        {"a parent, keeping the local placement",
         [](Transform& t, Transform& parent) { t.SetParent(&parent, false); }},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = engine.CreateObject("parent");
        // The parent is both moved and turned, so keeping the world placement and keeping the
        // local one lead to different values in the two SetParent cases.
        parent.transform().SetPosition({1.f, 2.f, 3.f});
        parent.transform().SetRotation(Quat::Euler(0.f, 30.f, 0.f));
        // Index 0 turns with the short LookAt and index 1 with the explicit up vector; the rest of
        // the loop treats them alike.
        GameObject* ants[2] = {&engine.CreateObject("deferred"), &engine.CreateObject("at once")};
        Transform* children[2] = {};
        for (int k = 0; k < 2; ++k) {
            Transform& t = ants[k]->transform();
            t.SetPosition({0.3f, 0.f, 0.7f});
            GameObject& child = engine.CreateObject("child", &t);
            // The child sits off its parent's origin, so a turn missing from the parent would show
            // in the child's position.
            child.transform().SetLocalPosition({0.f, 0.15f, 0.2f});
            children[k] = &child.transform();
            // A walk along points: several turns before anything is read.
            for (const Vec3& p :
                 {Vec3(1.f, 0.f, 2.f), Vec3(1.5f, 0.f, 2.2f), Vec3(4.f, 0.f, 1.f)}) {
                if (k == 0)
                    t.LookAt(p);
                else
                    t.LookAt(p, Vec3::up());
            }
            c.after(t, parent.transform());
        }
        const Transform& a = ants[0]->transform();
        const Transform& b = ants[1]->transform();
        // Read through const references and compared without a tolerance: close is not enough
        // here.
        EXPECT_EQ(a.rotation(), b.rotation());
        EXPECT_EQ(a.localRotation(), b.localRotation());
        EXPECT_EQ(a.forward(), b.forward());
        EXPECT_EQ(a.position(), b.position());
        EXPECT_EQ(a.localPosition(), b.localPosition());
        EXPECT_EQ(children[0]->position(), children[1]->position());
        EXPECT_EQ(a.TransformPoint({0.f, 0.f, 1.f}), b.TransformPoint({0.f, 0.f, 1.f}));
        EXPECT_EQ(a.InverseTransformPoint({2.f, 1.f, 0.f}),
                  b.InverseTransformPoint({2.f, 1.f, 0.f}));
    }
}

// From (1, 0, 1) to (4, 0, 5) is (3, 0, 4), of length 5, so forward is (0.6, 0, 0.8).
TEST_F(EngineTest, AnObjectTurnedToAPointFacesIt) {
    Transform& t = engine.CreateObject("ant").transform();
    t.SetPosition({1.f, 0.f, 1.f});
    t.LookAt({4.f, 0.f, 5.f});
    // Attached after the turn, the child must still be placed by it.
    GameObject& feeler = engine.CreateObject("feeler", &t);
    feeler.transform().SetLocalPosition({0.f, 0.f, 0.5f});
    const Vec3 f = t.forward();
    EXPECT_NEAR(f.x, 0.6f, 1e-5);
    EXPECT_NEAR(f.y, 0.f, 1e-5);
    EXPECT_NEAR(f.z, 0.8f, 1e-5);
    // Half a unit along forward from (1, 0, 1): 1 + 0.5 * 0.6 = 1.3 and 1 + 0.5 * 0.8 = 1.4.
    const Vec3 p = feeler.transform().position();
    EXPECT_NEAR(p.x, 1.3f, 1e-5);
    EXPECT_NEAR(p.z, 1.4f, 1e-5);
}

}  // namespace
}  // namespace ac
