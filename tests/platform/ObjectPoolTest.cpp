// Pooled copies of a template: destroyed, they wait hidden and come back as the template built
// them; destroyed with their parent or by a scene load, they die for real.
#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/LifeToken.h"
#include "platform/Prefab.h"

namespace ac::testing {
namespace {

// Writes its lifecycle into the journal.
class Lifecycle : public Probe {
public:
    using Probe::Probe;
    // Hiding and reusing a pooled copy show up as these two notes. Probe supplies others, such as
    // the OnDestroy that tells a real death from hiding.
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
};

// Each test gets a template whose root alone carries a Lifecycle, so every journal entry with the
// prefix "root." stands for one event on a whole copy.
class ObjectPoolTest : public EngineTest {
protected:
    // A holder with a child at (0, 1, 0) and a child that starts inactive.
    PrefabRef prefab = MakePrefab("Holder", [this](Engine& e) {
        GameObject& root = e.CreateObject("Holder");
        root.AddComponent<Lifecycle>(&journal, "root.");
        GameObject& arm = e.CreateObject("Arm", &root.transform());
        arm.transform().SetLocalPosition(Vec3(0.f, 1.f, 0.f));
        GameObject& hidden = e.CreateObject("Hidden", &root.transform());
        hidden.SetActive(false);
        return &root;
    });

    static GameObject& Child(GameObject& g, int i) {
        // Children are numbered in the order the template creates them: 0 is the arm, 1 the hidden
        // one.
        return g.transform().GetChild(i)->gameObject();
    }
};

TEST_F(ObjectPoolTest, ADestroyedCopyComesBackAsTheTemplateBuiltIt) {
    GameObject& parent = engine.CreateObject("Parent");
    parent.transform().SetPosition(Vec3(5.f, 0.f, 0.f));
    GameObject& first = engine.InstantiatePooled(prefab, nullptr, Vec3(1.f, 2.f, 3.f));
    engine.Step();
    // Used and changed: the arm moved, the hidden child shown.
    Child(first, 0).transform().SetLocalPosition(Vec3(9.f, 9.f, 9.f));
    Child(first, 1).SetActive(true);
    first.transform().SetLocalScale(Vec3(2.f, 2.f, 2.f));
    engine.Destroy(first);
    EXPECT_TRUE(first.activeSelf()) << "a destroyed object stays until the end of its frame";
    // The step completes the destruction: the copy is switched off and counted as idle, but its
    // memory stays valid, which is why first may still be read here.
    engine.Step();
    EXPECT_FALSE(first.activeInHierarchy());
    EXPECT_EQ(engine.PoolOf(prefab).idleCount(), 1u);
    // Cleared so that the journal later holds only what the reuse itself causes.
    journal.clear();

    // With no position given, the copy takes its first pose as a local one. Under a parent at (5,
    // 0, 0) the local position is still (1, 2, 3); had the world position been kept, it would be
    // (-4, 2, 3).
    GameObject& again = engine.InstantiatePooled(prefab, &parent.transform());
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.activeInHierarchy());
    EXPECT_EQ(again.transform().parent(), &parent.transform());
    EXPECT_EQ(again.transform().localPosition(), Vec3(1.f, 2.f, 3.f))
        << "the pose its template copy had when first placed";
    EXPECT_EQ(again.transform().localScale(), Vec3::one());
    EXPECT_EQ(Child(again, 0).transform().localPosition(), Vec3(0.f, 1.f, 0.f));
    EXPECT_FALSE(Child(again, 1).activeSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{"root.OnEnable"}))
        << "Awake and Start ran once, for the first copy";
    EXPECT_EQ(engine.PoolOf(prefab).idleCount(), 0u);

    // No copy is idle now, so another has to be built.
    GameObject& placed = engine.InstantiatePooled(prefab, nullptr, Vec3(4.f, 0.f, 0.f));
    EXPECT_NE(&placed, &first) << "a copy in use is not handed out twice";
    EXPECT_EQ(placed.transform().position(), Vec3(4.f, 0.f, 0.f));
}

TEST_F(ObjectPoolTest, HidingTellsTheComponentsOnce) {
    GameObject& g = engine.InstantiatePooled(prefab);
    engine.Step();
    journal.clear();
    engine.Destroy(g);
    engine.Destroy(g);  // twice in a frame: hidden once
    engine.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"root.OnDisable"}));
    EXPECT_EQ(engine.PoolOf(prefab).idleCount(), 1u);
    // A second entry for the same copy in the pool would let two callers receive one object, so
    // the idle count must stay at 1.
    engine.Destroy(g);  // once more while hidden: nothing changes
    engine.Step();
    EXPECT_EQ(engine.PoolOf(prefab).idleCount(), 1u);
    EXPECT_EQ(&engine.InstantiatePooled(prefab), &g);
}

TEST_F(ObjectPoolTest, ACopyDestroyedWithItsParentDiesForReal) {
    GameObject& parent = engine.CreateObject("Parent");
    GameObject& g = engine.InstantiatePooled(prefab, &parent.transform());
    // Taken while the copy is alive: after the parent's destruction the plain reference g dangles,
    // and only the weak one can be asked.
    WeakRef<GameObject> copy(&g);
    engine.Step();
    engine.Destroy(parent);
    engine.Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(journal.back(), "root.OnDestroy");
    EXPECT_EQ(engine.PoolOf(prefab).idleCount(), 0u);
    // The pool must not hold on to the dead copy; with none idle it builds a new one.
    GameObject& fresh = engine.InstantiatePooled(prefab);
    EXPECT_TRUE(fresh.activeInHierarchy());
    EXPECT_EQ(engine.liveObjectCount(), 3u) << "the new copy: holder, arm, hidden child";
}

TEST_F(ObjectPoolTest, ASceneLoadDestroysHiddenAndShownCopies) {
    // The scene builds nothing, so any object still counted after the load would be a leftover.
    engine.scenes().Register(1, "Game", [](Engine&) {});
    GameObject& hidden = engine.InstantiatePooled(prefab);
    GameObject& shown = engine.InstantiatePooled(prefab);
    WeakRef<GameObject> hiddenRef(&hidden), shownRef(&shown);
    engine.Step();
    engine.Destroy(hidden);
    engine.Step();
    ASSERT_EQ(engine.PoolOf(prefab).idleCount(), 1u);

    engine.scenes().LoadScene(1);
    engine.Step();
    EXPECT_FALSE(hiddenRef);
    EXPECT_FALSE(shownRef);
    EXPECT_EQ(engine.liveObjectCount(), 0u);
    // The hidden copy was idle before the load. Had the pool kept its entry, the next request
    // would return a destroyed object.
    EXPECT_EQ(engine.PoolOf(prefab).idleCount(), 0u);
    EXPECT_TRUE(engine.InstantiatePooled(prefab).activeInHierarchy());
}

}  // namespace
}  // namespace ac::testing
