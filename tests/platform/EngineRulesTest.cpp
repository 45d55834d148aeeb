/*
 * Pins down the rules game code relies on in the engine: when objects die, in what order
 * components wake, start and update, when delayed calls fire, and which single instance survives a
 * scene reload. Most tests build objects on the fixture's engine, drive it with Step or
 * StepFrames, and compare a journal or a list of frame numbers with the exact expected sequence. A
 * frame advances scaled time by a sixtieth of a second, which is where the frame numbers come
 * from. Destroy only marks an object; it is gone once the Step in progress, or the next one, has
 * ended. The last tests cover rotations, vectors and the random source, and need no engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/Physics.h"
#include "platform/SingleInstance.h"
#include "platform/UIWidgets.h"

namespace ac {
namespace {

using testing::EngineTest;
using testing::Probe;

// Start and Update both run within the first Step, so a single frame is enough for the killer to
// act and for its victim to be gone afterwards.
TEST_F(EngineTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    struct Killer : Component {
        GameObject* victim = nullptr;
        bool sawAliveAfterDestroy = false;
        void Update() override {
            if (!victim)
                return;
            engine().Destroy(*victim);
            // Reading through victim after Destroy is allowed here because the object is not freed
            // before the frame ends. Name lookup leaves it out at once.
            sawAliveAfterDestroy =
                victim->life()->alive && engine().FindObject("victim") == nullptr;
            // Drops the pointer, which would dangle from the next frame on.
            victim = nullptr;
        }
        // A local struct cannot use the fixture's engine member without a fixture object, so it
        // reaches the engine through its own game object.
        Engine& engine() { return gameObject().engine(); }
    };
    GameObject& victim = engine.CreateObject("victim");
    victim.AddComponent<Probe>(&journal);
    WeakRef<GameObject> weak(&victim);
    Killer& k = engine.CreateObject("killer").AddComponent<Killer>();
    k.victim = &victim;
    engine.Step();  // Start
    EXPECT_TRUE(k.sawAliveAfterDestroy)
        << "still alive, though no longer found, until the frame ends";
    EXPECT_FALSE(weak);
    EXPECT_EQ(journal.back(), "OnDestroy");
}

// Only the root is passed to Destroy; the count of zero shows that the child went with it and left
// nothing behind.
TEST_F(EngineTest, DestroyTakesChildrenAlong) {
    GameObject& root = engine.CreateObject("root");
    GameObject& child = engine.CreateObject("child", &root.transform());
    WeakRef<GameObject> weakChild(&child);
    engine.Destroy(root);
    engine.Step();
    EXPECT_FALSE(weakChild);
    EXPECT_EQ(engine.liveObjectCount(), 0u);
}

// Objects die one or a few a frame, as a food's parts do under bites, with new ones made in
// between: every walk of the scene (the objects, and the components the application events
// reach) sees exactly the living ones, in the order they were made.
TEST_F(EngineTest, WalksKeepCreationOrderAsObjectsComeAndGo) {
    std::vector<std::string> quitOrder;
    struct QuitNote : Component {
        std::vector<std::string>* out = nullptr;
        void OnApplicationQuit() override { out->push_back(gameObject().name()); }
    };
    // The model the engine is compared with: expected holds the names of the living objects in
    // creation order, and made holds pointers to those that may still be picked for destruction.
    std::vector<std::string> expected;
    std::vector<GameObject*> made;
    int next = 0;
    auto make = [&](Transform* parent) {
        // The running number makes the names unique, so forget removes exactly the object meant.
        GameObject& g = engine.CreateObject("o" + std::to_string(next++), parent);
        g.AddComponent<QuitNote>().out = &quitOrder;
        made.push_back(&g);
        expected.push_back(g.name());
        return &g;
    };
    for (int i = 0; i < 300; ++i)
        make(nullptr);
    auto names = [&] {
        std::vector<std::string> seen;
        for (GameObject* g : engine.objects())
            seen.push_back(g->name());
        return seen;
    };
    // The name must be present, since erasing at end() is undefined. Callers pass a name once,
    // when they destroy its object.
    auto forget = [&](const std::string& name) {
        expected.erase(std::find(expected.begin(), expected.end(), name));
    };
    // A frame takes two objects from made and adds one, so it shrinks from 300 to 100. The middle
    // index therefore stays far above the front one, which is at most 6.
    for (int frame = 0; frame < 200; ++frame) {
        // One near the front, one from the middle, and on some frames a parent with its child.
        const size_t front = static_cast<size_t>(frame) % 7;
        const size_t middle = made.size() / 2;
        // The middle one goes first: erasing it does not shift the front index, whereas the other
        // order would move the middle by one.
        for (size_t at : {middle, front}) {
            GameObject* g = made[at];
            made.erase(made.begin() + static_cast<std::ptrdiff_t>(at));
            forget(g->name());
            engine.Destroy(*g);
        }
        if (frame % 5 == 0) {
            // A pair made and destroyed within one frame, before any Step has seen it. Destroying
            // the parent has to remove both.
            GameObject* parent = make(nullptr);
            GameObject* child = make(&parent->transform());
            // Takes the pair out of made again, or a later frame could pick a pointer to a freed
            // object.
            made.pop_back();
            made.pop_back();
            forget(parent->name());
            forget(child->name());
            engine.Destroy(*parent);
        }
        // Made while the doomed objects still await the end of the frame, so additions and
        // removals meet in the same Step.
        make(nullptr);
        engine.Step();
        ASSERT_EQ(names(), expected) << "after frame " << frame;
        ASSERT_EQ(engine.liveObjectCount(), expected.size());
    }
    // Frame 0 picks front index 0, which is o0.
    EXPECT_EQ(engine.FindObject("o0"), nullptr);
    EXPECT_NE(engine.FindObject(expected.back()), nullptr);
    // Quit reaches the components through their own walk, so this checks that its order matches
    // creation order too, after 200 frames of removals.
    engine.Quit();
    EXPECT_EQ(quitOrder, expected);
}

// A watch (a weak reference, a routine's or a delayed call's life flag) may be taken at any time,
// also of an object already on its way out: it reads the object's state then and after.
TEST_F(EngineTest, WatchesTakenLateReadTheStateOfTheirObject) {
    // Writes its findings through pointers to the test's locals, because the watcher itself is
    // gone by the time they are checked. The pointers must be set before it is destroyed, as
    // OnDestroy follows them unchecked.
    struct Watcher : Component {
        GameObject* child = nullptr;
        WeakRef<GameObject>* childWatch = nullptr;
        WeakRef<Component>* partWatch = nullptr;
        int* aliveSeen = nullptr;
        void OnDestroy() override {
            // The children go first: this one is dead already, though not yet freed.
            *childWatch = WeakRef<GameObject>(child);
            *partWatch = WeakRef<Component>(child->components().front().get());
            *aliveSeen = child->life()->alive ? 1 : 0;
        }
    };
    GameObject& root = engine.CreateObject("root");
    GameObject& child = engine.CreateObject("child", &root.transform());
    Probe& part = child.AddComponent<Probe>();
    GameObject& bystander = engine.CreateObject("bystander");
    WeakRef<GameObject> childWatch;
    WeakRef<Component> partWatch;
    // -1 means that OnDestroy has not run; it writes 0 for a dead child and 1 for a living one.
    int aliveSeen = -1;
    Watcher& w = root.AddComponent<Watcher>();
    w.child = &child;
    w.childWatch = &childWatch;
    w.partWatch = &partWatch;
    w.aliveSeen = &aliveSeen;
    engine.Step();
    engine.Destroy(root);
    // Taken after the destroy call, before the frame ends: still there.
    WeakRef<Component> partEarly(&part);
    EXPECT_TRUE(partEarly);
    engine.Step();
    // 0 shows both that the watcher's OnDestroy ran and that the child's flag was already cleared
    // by then.
    EXPECT_EQ(aliveSeen, 0);
    // These two were taken from a child already dead. They must read as empty even now that the
    // child's memory is gone, so a watch cannot depend on the object still existing.
    EXPECT_FALSE(childWatch);
    EXPECT_FALSE(partWatch);
    EXPECT_FALSE(partEarly);
    // A first watch taken frames after creation must still follow the object to its end.
    WeakRef<GameObject> bystanderWatch(&bystander);
    EXPECT_TRUE(bystanderWatch);
    engine.Destroy(bystander);
    engine.Step();
    EXPECT_FALSE(bystanderWatch);
}

// A component is found by its own class or by a class it derives from, the first added first;
// a class that nothing derives from is found the same way.
TEST_F(EngineTest, ComponentsAreFoundByTheirClassOrABaseInTheOrderAdded) {
    GameObject& root = engine.CreateObject("root");
    GameObject& child = engine.CreateObject("child", &root.transform());
    RectTransform& rect = root.AddComponent<RectTransform>();
    Label& label = root.AddComponent<Label>();
    Image& image = root.AddComponent<Image>();
    Image& childImage = child.AddComponent<Image>();
    BoxCollider& box = child.AddComponent<BoxCollider>();
    EXPECT_EQ(root.GetComponent<RectTransform>(), &rect);
    // Label and Image both count as a Graphic; the label was added earlier, so it is the one
    // returned.
    EXPECT_EQ(root.GetComponent<Graphic>(), &label) << "the first graphic added";
    EXPECT_EQ(root.GetComponent<Image>(), &image);
    EXPECT_EQ(root.GetComponent<Button>(), nullptr);
    // GetComponent looks at the object itself, not at its children; the collider is on the child.
    EXPECT_EQ(root.GetComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(child.GetComponent<BoxCollider>(), &box);
    // The search goes on into the children when the root has no match.
    EXPECT_EQ(root.GetComponentInChildren<BoxCollider>(), &box);
    std::vector<Image*> images;
    root.GetComponentsInChildren<Image>(images);
    // The list starts with the root's own matches and then takes the child's.
    EXPECT_EQ(images, (std::vector<Image*>{&image, &childImage}));
    std::vector<Graphic*> graphics;
    root.GetComponentsInChildren<Graphic>(graphics);
    EXPECT_EQ(graphics, (std::vector<Graphic*>{&label, &image, &childImage}));
}

TEST_F(EngineTest, StartRunsInExecutionOrderThenCreationOrder) {
    engine.CreateObject("a").AddComponent<Probe>(&journal, "a.");
    Probe& b = engine.CreateObject("b").AddComponent<Probe>(&journal, "b.");
    // Set after the component was added but before the first Step, so the order must be read when
    // Start is due. A lower number runs earlier; a and c share the default and fall back to
    // creation order.
    b.executionOrder = -10;
    engine.CreateObject("c").AddComponent<Probe>(&journal, "c.");
    // Drops the Awake notes, which were written as the components were added.
    journal.clear();
    engine.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"b.Start", "a.Start", "c.Start"}));
}

// Update reaches, in creation order, exactly the components that are active and enabled, however
// often they are switched off and on, also by an earlier component's Update in the same frame.
TEST_F(EngineTest, UpdateFollowsSwitchesInCreationOrder) {
    // Notes its tag before running onUpdate, so the journal shows the order of the turns whatever
    // the hook switches. The hooks clear themselves and thus act in one frame.
    struct Ticker : Component {
        std::vector<std::string>* journal = nullptr;
        std::string tag;
        std::function<void()> onUpdate;
        void Update() override {
            journal->push_back(tag);
            if (onUpdate)
                onUpdate();
        }
    };
    auto make = [&](const std::string& tag) -> Ticker& {
        Ticker& t = engine.CreateObject(tag).AddComponent<Ticker>();
        t.journal = &journal;
        t.tag = tag;
        return t;
    };
    Ticker& a = make("a");
    Ticker& b = make("b");
    Ticker& c = make("c");
    Ticker& d = make("d");
    // Returns a copy of one frame's journal. Emptying it first keeps earlier frames out of the
    // comparison.
    auto frame = [&] {
        journal.clear();
        engine.Step();
        return journal;
    };
    using List = std::vector<std::string>;
    EXPECT_EQ(frame(), (List{"a", "b", "c", "d"}));

    // Uses both kinds of switch, the object's and the component's own; either one alone must stop
    // Update.
    b.gameObject().SetActive(false);
    c.SetEnabled(false);
    EXPECT_EQ(frame(), (List{"a", "d"}));
    EXPECT_EQ(frame(), (List{"a", "d"})) << "stays off";

    // Switched on in the reverse of their creation order, so that appending them to the end of an
    // update list would show up as a wrong order.
    c.SetEnabled(true);
    b.gameObject().SetActive(true);
    EXPECT_EQ(frame(), (List{"a", "b", "c", "d"})) << "back in creation order";

    // Switched on by c's Update: d's turn is still to come this frame, a's has passed.
    a.SetEnabled(false);
    d.gameObject().SetActive(false);
    c.onUpdate = [&] {
        a.SetEnabled(true);
        d.gameObject().SetActive(true);
        c.onUpdate = nullptr;
    };
    EXPECT_EQ(frame(), (List{"b", "c", "d"}));
    EXPECT_EQ(frame(), (List{"a", "b", "c", "d"}));

    // Switched off by b's Update: c misses this frame; a component made during the pass waits for
    // the next frame (it starts first), and one destroyed leaves for good.
    b.onUpdate = [&] {
        c.SetEnabled(false);
        // Adds a component while the engine is going through the updates, so that walk must
        // withstand growth of whatever it walks.
        make("e");
        b.onUpdate = nullptr;
    };
    EXPECT_EQ(frame(), (List{"a", "b", "d"}));
    c.SetEnabled(true);
    // Destroyed between frames, a still gets the whole of the next frame and is missing from the
    // one after.
    engine.Destroy(a.gameObject());
    EXPECT_EQ(frame(), (List{"a", "b", "c", "d", "e"})) << "destroyed at the end of the frame";
    EXPECT_EQ(frame(), (List{"b", "c", "d", "e"}));
}

TEST_F(EngineTest, BuiltTreesAwakeOnlyOnceWhole) {
    struct Looker : Probe {
        using Probe::Probe;
        void Awake() override { Note(GetComponentInChildren<Probe>() ? "saw" : "blind"); }
    };
    // The builder runs when the prefab is instantiated. It adds the root's component before the
    // child exists, so waking components as they are added would let the root wake in a half-built
    // tree.
    PrefabRef prefab = MakePrefab("thing", [&](Engine& e) {
        GameObject& root = e.CreateObject("thing");
        root.AddComponent<Looker>(&journal);
        GameObject& child = e.CreateObject("part", &root.transform());
        child.AddComponent<Probe>(&journal, "part.");
        return &root;
    });
    GameObject& copy = engine.Instantiate(*prefab, nullptr, Vec3{1, 2, 3});
    // Exactly two notes, the root's first: both components woke once, parent before child.
    EXPECT_EQ(journal, (std::vector<std::string>{"saw", "part.Awake"}));
    EXPECT_EQ(copy.transform().position(), (Vec3{1, 2, 3}));
}

// Delayed calls.
class Caller : public Component {
public:
    // The frame numbers at which the delayed calls ran, so a test can check their timing as well
    // as their count.
    std::vector<int64_t> calls;
    void Record() { calls.push_back(Time::frameCount()); }
};

// One second is 60 frames and half a second 30, so the repeating call falls on 60, 90 and 120. The
// 121 frames stop short of the next one at 150. A delay of zero still waits for the next frame,
// frame 1.
TEST_F(EngineTest, DelayedCallsFirstCallPeriodAndCancel) {
    Caller& c = engine.CreateObject("c").AddComponent<Caller>();
    c.InvokeRepeating("Tick", 1.f, 0.5f, [&] { c.Record(); });
    c.Invoke("Once", 0.f, [&] { c.Record(); });
    engine.StepFrames(60 + 30 + 30 + 1);
    // Once at frame 1; repeating at 60, 90, 120.
    EXPECT_EQ(c.calls, (std::vector<int64_t>{1, 60, 90, 120}));
    EXPECT_TRUE(c.IsInvoking("Tick"));
    c.CancelInvoke("Tick");
    EXPECT_FALSE(c.IsInvoking("Tick"));
    engine.StepFrames(120);
    // Another 120 frames would have brought four more calls had the cancel not held.
    EXPECT_EQ(c.calls.size(), 4u);
}

// The call cancels and replaces its own entry while it is running. The new period of 0.25 seconds
// is 15 frames, giving 75 and 90 after the first call at 60.
TEST_F(EngineTest, DelayedCallCanRescheduleItself) {
    Caller& c = engine.CreateObject("c").AddComponent<Caller>();
    std::function<void()> reschedule = [&] {
        c.Record();
        c.CancelInvoke("Visit");
        c.InvokeRepeating("Visit", 0.25f, 0.25f, [&] { c.Record(); });
    };
    c.InvokeRepeating("Visit", 1.f, 1.f, reschedule);
    engine.StepFrames(60 + 15 + 15 + 1);
    EXPECT_EQ(c.calls, (std::vector<int64_t>{60, 75, 90}));
}

// The first call would be due around frame 6, but the object is gone at the end of frame 1.
TEST_F(EngineTest, DelayedCallsStopWithTheirComponent) {
    GameObject& g = engine.CreateObject("c");
    Caller& c = g.AddComponent<Caller>();
    int calls = 0;
    c.InvokeRepeating("Tick", 0.1f, 0.1f, [&] { ++calls; });
    engine.Destroy(g);
    engine.StepFrames(30);
    EXPECT_EQ(calls, 0);
}

// At scale 0 the delay makes no progress however many frames pass. Once time runs again the full
// second is still to come, and 61 frames cover it.
TEST_F(EngineTest, DelayedCallsFollowScaledTime) {
    Caller& c = engine.CreateObject("c").AddComponent<Caller>();
    c.Invoke("Later", 1.f, [&] { c.Record(); });
    engine.SetTimeScale(0.f);
    engine.StepFrames(200);
    EXPECT_TRUE(c.calls.empty());
    engine.SetTimeScale(1.f);
    engine.StepFrames(61);
    EXPECT_EQ(c.calls.size(), 1u);
}

// Single instances across a scene reload.
struct Latest : Component {
    // Static, so it outlives the engine of any one test. OnDestroy has to clear it, or the next
    // test would start with a pointer to a freed component.
    static inline Latest* instance = nullptr;
    void Awake() override { Publish(instance, this, InstanceRule::LatestWins); }
    void OnDestroy() override { Unpublish(instance, this); }
};
// Differs from Latest in the rule alone: a newcomer leaves the slot as it is while the present
// holder lives.
struct FirstLive : Component {
    static inline FirstLive* Instance = nullptr;
    void Awake() override { Publish(Instance, this, InstanceRule::FirstLiveWins); }
    void OnDestroy() override { Unpublish(Instance, this); }
};
// The value tells which build made the keeper, and so which copy survived.
struct Keeper : Component {
    static inline Keeper* instance = nullptr;
    int value = 0;
    void Awake() override { Publish(instance, this, InstanceRule::Persistent); }
    void OnDestroy() override { Unpublish(instance, this); }
};

class SceneReload : public EngineTest {
protected:
    void SetUp() override {
        // Registering a scene does not build it; the builder runs when a load is activated, and
        // builds counts those runs.
        engine.scenes().Register(2, "Game", [this](Engine& e) {
            ++builds;
            e.CreateObject("latest").AddComponent<Latest>();
            e.CreateObject("first").AddComponent<FirstLive>();
            // On a second build the new keeper loses its place in Awake, before the value is
            // assigned. Its destruction waits for the end of the frame, so the returned reference
            // can still be written to.
            e.CreateObject("keeper").AddComponent<Keeper>().value = builds;
        });
        engine.scenes().AddSceneLoadedListener([this](int index) { loaded.push_back(index); });
    }
    int builds = 0;
    std::vector<int> loaded;
};

TEST_F(SceneReload, SingleInstanceRulesHoldAcrossAReload) {
    engine.scenes().LoadScene(2);
    // The checks come after a Step, which carries the requested load through.
    engine.Step();
    Latest* firstLatest = Latest::instance;
    FirstLive* firstFirst = FirstLive::Instance;
    ASSERT_NE(firstLatest, nullptr);
    ASSERT_NE(firstFirst, nullptr);
    ASSERT_NE(Keeper::instance, nullptr);
    EXPECT_EQ(Keeper::instance->value, 1);

    engine.scenes().LoadScene(2);
    engine.Step();
    // Checked against null and not against the earlier pointer, since a new component may be given
    // the same address as the freed one.
    EXPECT_NE(Latest::instance, nullptr);
    EXPECT_NE(FirstLive::Instance, nullptr)
        << "the old one died with its scene, so the new one wins";
    // The persistent keeper of the first build stays; the second build's copy is destroyed.
    ASSERT_NE(Keeper::instance, nullptr);
    // A value of 1 identifies the first build's keeper; the second build's copy would hold 2.
    EXPECT_EQ(Keeper::instance->value, 1);
    // One more frame lets pending destruction finish before the keepers are counted.
    engine.Step();
    int keepers = 0;
    for (GameObject* g : engine.objects())
        keepers += (g->name() == "keeper" && !g->destroyPending()) ? 1 : 0;
    EXPECT_EQ(keepers, 1);
    EXPECT_EQ(loaded, (std::vector<int>{2, 2}));
}

// The second component does not take the place over, and it is not promoted when the first one
// dies: it made its claim in Awake, which does not run again, so the slot stays null.
TEST_F(SceneReload, FirstLiveWinsKeepsTheFirstWhileItLives) {
    GameObject& a = engine.CreateObject("a");
    FirstLive& first = a.AddComponent<FirstLive>();
    engine.CreateObject("b").AddComponent<FirstLive>();
    EXPECT_EQ(FirstLive::Instance, &first);
    engine.Destroy(a);
    engine.Step();
    EXPECT_EQ(FirstLive::Instance, nullptr);
}

// While activation is held, progress stops at 0.9 and the builder is not run, however many frames
// pass. Code that waits for isDone or for full progress before allowing activation would wait
// forever.
TEST_F(SceneReload, BackgroundLoadHoldsActivationUntilAllowed) {
    auto op = engine.scenes().LoadSceneAsync(2);
    op->allowSceneActivation = false;
    engine.StepFrames(10);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(builds, 0);
    op->allowSceneActivation = true;
    engine.StepFrames(2);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(engine.scenes().activeSceneIndex(), 2);
}

// No Step is run, so these events reach a component directly and even before its first frame. The
// second Quit must add nothing.
TEST_F(EngineTest, PauseAndQuitReachComponentsAndQuitOnlyOnce) {
    struct Listener : Component {
        std::vector<std::string> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    Listener& l = engine.CreateObject("l").AddComponent<Listener>();
    engine.Pause(true);
    engine.Pause(false);
    engine.Quit();
    engine.Quit();
    EXPECT_EQ(l.seen, (std::vector<std::string>{"pause", "resume", "quit"}));
}

// The child sits 2 to the right of its parent in world space. Keeping its world size of 1 under a
// parent of scale 2 takes a local scale of 0.5. With the parent moved to the origin, the child's x
// becomes 0 + 2 = 2.
TEST_F(EngineTest, TransformsKeepWorldPlacementWhenReparented) {
    GameObject& parent = engine.CreateObject("p");
    parent.transform().SetPosition({1, 0, 2});
    parent.transform().SetRotation(Quat::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = engine.CreateObject("c");
    child.transform().SetPosition({3, 1, 2});
    child.transform().SetParent(&parent.transform(), true);
    Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 3, 1e-4);
    EXPECT_NEAR(p.y, 1, 1e-4);
    EXPECT_NEAR(p.z, 2, 1e-4);
    EXPECT_NEAR(child.transform().lossyScale().x, 1, 1e-4);
    parent.transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child.transform().position().x, 2, 1e-4);
}

TEST(Maths, LookRotationAngleAndInterpolation) {
    Quat q = Quat::LookRotation({1, 0, 0});
    Vec3 f = q * Vec3::forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(Quat::Angle(Quat::identity(), q), 90.f, 1e-3);
    EXPECT_NEAR(Quat::Angle(q, q), 0.f, 1e-6);
    Quat half = Quat::Slerp(Quat::identity(), q, 0.5f);
    EXPECT_NEAR(Quat::Angle(Quat::identity(), half), 45.f, 1e-2);
    // Angles are read back in the range from 0 to 360, so a pitch of -90 comes out as 270.
    Vec3 e = Quat::Euler(-90, 0, 0).eulerAngles();
    EXPECT_NEAR(e.x, 270.f, 1e-2);
    // The step of 0.2 is longer than the distance of 0.1, so the result is the target itself,
    // exactly, with no overshoot.
    EXPECT_EQ(Vec3::MoveTowards({0, 0, 0}, {0, 0, 0.1f}, 0.2f), (Vec3{0, 0, 0.1f}));
    EXPECT_NEAR(Vec3::MoveTowards({0, 0, 0}, {0, 0, 1}, 0.2f).z, 0.2f, 1e-6);
}

// The integer range leaves out its upper end, so Range(40, 50) gives 40 to 49; the float range may
// return either end.
TEST(RandomSource, SameSeedSameSequenceAndRangesHold) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(40, 50);
        EXPECT_EQ(x, b.Range(40, 50));
        // Different seeds may agree on single draws, so one difference in 1000 rounds is enough.
        differs |= x != c.Range(40, 50);
        EXPECT_GE(x, 40);
        EXPECT_LT(x, 50);
        float f = a.Range(-1.f, 1.f);
        // The results are not needed, but the draws are: without them b and c would fall behind a,
        // and the next integers would no longer be comparable.
        b.Range(-1.f, 1.f);
        c.Range(-1.f, 1.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LE(f, 1.f);
    }
    EXPECT_TRUE(differs);
    // An empty range returns its lower end.
    EXPECT_EQ(a.Range(5, 5), 5);
}

// An integer or a float costs one draw alike, so Discard(3) must match an integer, a float and an
// integer.
TEST(RandomSource, PassingOverDrawsLeavesTheSequenceWhereDrawingThemWould) {
    for (unsigned n : {0u, 1u, 2u, 3u, 10u, 1000u}) {
        SCOPED_TRACE(n);
        Random drawn(9), passed(9);
        for (unsigned i = 0; i < n; ++i) {
            if (i % 2)
                drawn.Range(-1.f, 1.f);
            else
                drawn.Range(0, 100);
        }
        passed.Discard(n);
        // Compares a run of later values of both kinds, since a single equal draw could be chance.
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(passed.Range(-1.f, 1.f), drawn.Range(-1.f, 1.f));
            EXPECT_EQ(passed.Range(40, 50), drawn.Range(40, 50));
        }
    }
}

}  // namespace
}  // namespace ac

namespace ac {
namespace {

// Products of rotations apply from right to left: roll about forward, then pitch about right, then
// yaw about up. The last case points straight along the vertical, where different angle triples
// describe the same rotation, so rotations are compared and not angles.
TEST(Maths, EulerIsYawOfPitchOfRoll) {
    const Vec3 cases[] = {{0, 0, 0},   {30, 0, 0},   {0, 45, 0},
                          {0, 0, -60}, {10, 20, 30}, {-90, 180, 5}};
    for (const Vec3& e : cases) {
        Quat expected = Quat::AngleAxis(e.y, Vec3::up()) * Quat::AngleAxis(e.x, Vec3::right()) *
                        Quat::AngleAxis(e.z, Vec3::forward());
        // The angle between two rotations also treats a quaternion and its negative as equal,
        // which a comparison of components would not. The tolerance is in degrees and leaves room
        // for float rounding, which weighs most at tiny angles.
        EXPECT_NEAR(Quat::Angle(Quat::Euler(e), expected), 0.f, 0.05f)
            << e.x << ' ' << e.y << ' ' << e.z;
    }
}

}  // namespace
}  // namespace ac
