/*
 * Checks small moving pieces of the colony one at a time: the curve maths, effects that clean up
 * after themselves, scripts that place flying objects and texts, and an effect that holds its own
 * rotation. Tests that need a component start an engine with no scene, build the objects by hand,
 * step frames, and then read transforms or weak references. The stepping matters, because the
 * results checked after it are produced by the components during frames.
 */
#include <gtest/gtest.h>

#include <set>

#include "colony/Bezier.h"
#include "colony/MoveScript.h"
#include "colony/ParticleAutoDestroy.h"
#include "colony/PowerUpLookUp.h"
#include "platform/ParticleSystem.h"
#include "support/GameHarness.h"

namespace ac {
namespace {

// An engine with no scene: these helpers act on their own objects.
GameHarnessOptions NoScene() {
    GameHarnessOptions o;
    o.loadGameScene = false;
    return o;
}

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(ColonyBezier, TheQuadraticPointStartsAtP0EndsAtP2AndWeighsTheMiddle) {
    // At t = 0.5 the weights are 0.25, 0.5 and 0.25, so these points give (0.75, 0, 3). The curve
    // is pulled towards p1 without passing through it.
    const Vec3 p0{0.f, 0.f, 0.f}, p1{2.f, 0.f, 3.f}, p2{-1.f, 0.f, 6.f};
    struct Case {
        float t;
        Vec3 expected;
    } cases[] = {{0.f, p0}, {1.f, p2}, {0.5f, p0 * 0.25f + p1 * 0.5f + p2 * 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectNear(Bezier::CalculateQuadraticBezierPoint(c.t, p0, p1, p2), c.expected);
    }
}

TEST(ColonyBezier, ACurveHasFortyToFortyNinePointsFromOneNthAlongToExactlyP2) {
    GameHarness h(NoScene());
    Bezier& bezier = h.engine().CreateObject("Bezier").AddComponent<Bezier>();
    const Vec3 p0{0.3f, 0.f, 0.f}, p1{1.7f, 0.f, 2.9f}, p2{-0.4f, 0.f, 5.3f};
    std::set<size_t> sizes;
    // The length differs from draw to draw, so many draws are needed for the set below to collect
    // all ten values. If the lengths are equally likely, 400 draws practically never miss one.
    for (int draw = 0; draw < 400; ++draw) {
        const std::vector<Vec3> curve = bezier.DrawLinearCurve(p0, p1, p2);
        ASSERT_GE(curve.size(), 40u);
        ASSERT_LE(curve.size(), 49u);
        sizes.insert(curve.size());
        const float n = float(curve.size());
        // The curve leaves out p0 itself: with 40 points the first one lies at t = 1/40 = 0.025.
        ExpectNear(curve.front(), Bezier::CalculateQuadraticBezierPoint(1.f / n, p0, p1, p2));
        EXPECT_EQ(curve.back(), p2);
    }
    EXPECT_EQ(sizes.size(), 10u) << "every length from 40 to 49 occurs";
}

TEST(ColonyBezier, TheFirstLiveCurveIsPublishedUntilItGoes) {
    GameHarness h(NoScene());
    Engine& e = h.engine();
    Bezier& first = e.CreateObject("A").AddComponent<Bezier>();
    e.CreateObject("B").AddComponent<Bezier>();
    EXPECT_EQ(Bezier::Instance, &first);
    // "B" is still alive when "A" goes, yet Instance becomes null instead of passing to it. Only a
    // curve added afterwards takes the empty place.
    e.Destroy(first.gameObject());
    h.Step();
    EXPECT_EQ(Bezier::Instance, nullptr);
    Bezier& third = e.CreateObject("C").AddComponent<Bezier>();
    EXPECT_EQ(Bezier::Instance, &third);
}

TEST(ColonyParticleAutoDestroy, AFinishedEffectRemovesItsParentOrItselfAndALoopingOneStays) {
    struct Case {
        const char* name;
        bool isParent;
        bool loop;
        bool holderGone;
        bool effectGone;
    } cases[] = {{"removes its parent", true, false, true, true},
                 {"removes itself", false, false, false, true},
                 {"loops for ever", true, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h(NoScene());
        Engine& e = h.engine();
        GameObject& holder = e.CreateObject("Holder");
        GameObject& effect = e.CreateObject("Effect", &holder.transform());
        ParticleSystem& ps = effect.AddComponent<ParticleSystem>();
        // A particle emitted at the end of the 0.3 s can live until 0.8 s. The check at 0.6 s
        // therefore falls before the effect is over, and the one at 1.6 s well after it.
        ps.duration = 0.3f;
        ps.lifetime = 0.5f;
        ps.loop = c.loop;
        ps.Play();
        effect.AddComponent<ParticleAutoDestroy>().isParent = c.isParent;
        // The plain references dangle once the objects are destroyed, so survival is read through
        // weak references.
        WeakRef<GameObject> holderRef(&holder), effectRef(&effect);

        h.StepSeconds(0.6);  // still emitting or with live particles
        EXPECT_TRUE(holderRef);
        EXPECT_TRUE(effectRef);
        h.StepSeconds(1.0);
        EXPECT_EQ(!holderRef, c.holderGone);
        EXPECT_EQ(!effectRef, c.effectGone);
    }
}

TEST(ColonyMoveScript, AnObjectKeepsTheWorldDepthItHadOnItsFirstFrame) {
    GameHarness h(NoScene());
    Engine& e = h.engine();
    GameObject& parent = e.CreateObject("Parent");
    parent.transform().SetPosition({0.f, 0.f, 3.f});
    GameObject& flyer = e.CreateObject("Flyer", &parent.transform());
    // The world z is 3 + 1 = 4. The starting x of 7 is replaced by a whole number from -45 to -36,
    // while y stays 2.
    flyer.transform().SetLocalPosition({7.f, 2.f, 1.f});
    flyer.AddComponent<MoveScript>().isText = false;
    h.Step();

    const Vec3 local = flyer.transform().localPosition();
    EXPECT_GE(local.x, -45.f);
    EXPECT_LE(local.x, -36.f);
    EXPECT_EQ(local.x, float(int(local.x)));
    EXPECT_EQ(local.y, 2.f);
    EXPECT_EQ(local.z, 4.f);  // the world z of its first frame, written as local z

    // Moving the parent shows that the depth is taken once: local z stays 4, although the world z
    // is now 2.
    parent.transform().SetPosition({1.f, 0.f, -2.f});
    h.Step(3);
    EXPECT_EQ(flyer.transform().localPosition().z, 4.f);
}

TEST(ColonyMoveScript, TextsScatterAroundTheirStartAndGoWhenAsked) {
    GameHarness h(NoScene());
    Engine& e = h.engine();
    std::vector<MoveScript*> texts;
    for (int i = 0; i < 50; ++i)
        texts.push_back(&e.CreateObject("Text").AddComponent<MoveScript>());
    h.Step();
    float lo = 1e9f, hi = -1e9f;
    for (MoveScript* t : texts) {
        const float x = t->transform().localPosition().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    EXPECT_GE(lo, 210.f);
    EXPECT_LE(hi, 290.f);
    // The permitted range is 250 plus or minus 40. A spread above 40 rules out texts that all
    // received nearly the same offset.
    EXPECT_GT(hi - lo, 40.f) << "the offsets spread";

    // Taken before the call, because the pointer in the list must not be followed once the text is
    // gone.
    WeakRef<GameObject> first(&texts.front()->gameObject());
    texts.front()->DestroyObject();
    h.Step();
    EXPECT_FALSE(first);
}

TEST(ColonyPowerUpLookUp, TheEffectStaysUprightWhileItsAntTurns) {
    GameHarness h(NoScene());
    Engine& e = h.engine();
    GameObject& ant = e.CreateObject("Ant");
    GameObject& burst = e.CreateObject("Burst", &ant.transform());
    burst.AddComponent<PowerUpLookUp>();
    const Quat upright = Quat::Euler(-90.f, 0.f, 0.f);
    for (float yaw : {0.f, 90.f, 213.f}) {
        // A child normally turns with its parent, so the pitch of 10 and the yaw would both show
        // in the effect if its component did not set the rotation again during the step.
        ant.transform().SetRotation(Quat::Euler(10.f, yaw, 0.f));
        h.Step();
        EXPECT_LT(Quat::Angle(burst.transform().rotation(), upright), 0.05f) << yaw;
    }
}

}  // namespace
}  // namespace ac
