/*
 * Checks how pointer input reaches interface elements: which one a click hits, which handler hears
 * it, when hovering is reported, and in what order elements are drawn. Input is queued on the
 * event system and takes effect only when the engine steps a frame, so the helpers queue and then
 * step. Listeners write button names into lists kept by the scene, and the tests compare those
 * lists with the expected order. The last test covers the conversion from screen pixels to canvas
 * units, which needs no engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/MemoryPrefStore.h"
#include "platform/UIWidgets.h"
#include "platform/headless/HeadlessBackend.h"

namespace ac {
namespace {

// The middle of the 1440 x 2560 canvas, where an element placed without an offset is centred.
constexpr Vec2 kCentre{720.f, 1280.f};

// An engine with helpers that build canvases, images and buttons, and a record of clicks.
struct UiScene {
    GameObject& MakeCanvas(const std::string& name, int sortingOrder) {
        GameObject& g = engine.CreateObject(name);
        g.AddComponent<Canvas>().sortingOrder = sortingOrder;
        g.AddComponent<RectTransform>();
        return g;
    }
    // An image of 200 x 200 at an offset from its parent's centre.
    GameObject& MakeImage(const std::string& name, GameObject& parent, Vec2 pos = {}) {
        GameObject& g = engine.CreateObject(name, &parent.transform());
        auto& r = g.AddComponent<RectTransform>();
        r.anchoredPosition = pos;
        // Half of this lies on each side of the centre: without an offset the image covers x 620
        // to 820 and y 1180 to 1380 on the canvas.
        r.sizeDelta = {200.f, 200.f};
        g.AddComponent<Image>();
        return g;
    }
    Button& MakeButton(const std::string& name, GameObject& parent, Vec2 pos = {}) {
        // The button shares its object with an image, so there is a graphic to hit unless a test
        // disables it.
        Button& b = MakeImage(name, parent, pos).AddComponent<Button>();
        b.AddListener([this, name] { clicks.push_back(name); });
        b.AddPointerEnterListener([this, name] { enters.push_back(name); });
        return b;
    }
    UIEventSystem& ui() { return engine.GetSystem<UIEventSystem>(); }
    void ClickAt(Vec2 p) {
        ui().QueueClick(p);
        engine.Step();
    }
    void MoveTo(Vec2 p) {
        ui().QueuePointerMove(p);
        engine.Step();
    }

    std::vector<std::string> clicks;
    std::vector<std::string> enters;
    MemoryPrefStore prefs;
    HeadlessBackend backend;
    // Declared last and so destroyed first, while the store and backend it points to, and the
    // lists its listeners write to, still exist.
    Engine engine{EngineServices{&prefs, &backend, nullptr, 1}};
};

// Gives each test its own scene with the helpers as members; the table test below makes a scene
// for each case instead.
class UIEventSystemTest : public ::testing::Test, public UiScene {};

using Strings = std::vector<std::string>;

TEST(UIEventSystemHit, TheTopmostCandidateTakesTheClick) {
    struct Case {
        const char* name;
        std::function<void(UiScene&)> build;
        Strings expected;
    };
    // Apart from the button set aside on purpose, the elements overlap at the canvas centre, so
    // one click there tells which of them is on top. An empty list means that no button heard it.
    const Case cases[] = {
        {"later sibling is above",
         [](UiScene& s) {
             GameObject& c = s.MakeCanvas("canvas", 0);
             s.MakeButton("first", c);
             s.MakeButton("second", c);
         },
         {"second"}},
        {"child is above its parent",
         [](UiScene& s) {
             GameObject& c = s.MakeCanvas("canvas", 0);
             Button& parent = s.MakeButton("parent", c);
             s.MakeButton("child", parent.gameObject());
         },
         {"child"}},
        {"a parent's later sibling is above the parent's children",
         [](UiScene& s) {
             GameObject& c = s.MakeCanvas("canvas", 0);
             Button& parent = s.MakeButton("parent", c);
             s.MakeButton("child", parent.gameObject());
             s.MakeButton("uncle", c);
         },
         {"uncle"}},
        {"higher sorting order wins over creation order",
         [](UiScene& s) {
             // Made first, so creation order alone would put it below the other canvas; only the
             // sorting order of 5 against 1 lifts it.
             GameObject& top = s.MakeCanvas("top", 5);
             GameObject& bottom = s.MakeCanvas("bottom", 1);
             s.MakeButton("onTop", top);
             s.MakeButton("onBottom", bottom);
         },
         {"onTop"}},
        {"inactive button is skipped",
         [](UiScene& s) {
             GameObject& c = s.MakeCanvas("canvas", 0);
             s.MakeButton("below", c);
             // As the later sibling it would win if it were active.
             s.MakeButton("hidden", c).gameObject().SetActive(false);
         },
         {"below"}},
        {"inactive parent hides its buttons",
         [](UiScene& s) {
             GameObject& c = s.MakeCanvas("canvas", 0);
             s.MakeButton("below", c);
             GameObject& panel = s.MakeImage("panel", c);
             s.MakeButton("inPanel", panel);
             panel.SetActive(false);
         },
         {"below"}},
        {"disabled canvas takes no clicks",
         [](UiScene& s) {
             GameObject& low = s.MakeCanvas("low", 0);
             GameObject& high = s.MakeCanvas("high", 9);
             s.MakeButton("below", low);
             s.MakeButton("off", high);
             // Switching off the canvas component is enough: its object and the button on it stay
             // active, and the order of 9 no longer counts.
             high.GetComponent<Canvas>()->SetEnabled(false);
         },
         {"below"}},
        {"graphic that is no raycast target lets the click through",
         [](UiScene& s) {
             GameObject& c = s.MakeCanvas("canvas", 0);
             s.MakeButton("below", c);
             // The image is still drawn above the button; only its part in hit testing is switched
             // off.
             s.MakeImage("glass", c).GetComponent<Image>()->raycastTarget = false;
         },
         {"below"}},
        {"image over a button hides it",
         [](UiScene& s) {
             GameObject& c = s.MakeCanvas("canvas", 0);
             s.MakeButton("below", c);
             // A plain image has no click handler, yet it takes the hit, and the click is not
             // passed on to what lies behind it.
             s.MakeImage("cover", c);
         },
         {}},
        {"image inside a button clicks the button",
         [](UiScene& s) {
             GameObject& c = s.MakeCanvas("canvas", 0);
             Button& b = s.MakeButton("outer", c);
             // The icon is what gets hit; the click then goes up the tree to the button that holds
             // it.
             s.MakeImage("icon", b.gameObject());
         },
         {"outer"}},
        {"button without a graphic still takes clicks",
         [](UiScene& s) {
             GameObject& c = s.MakeCanvas("canvas", 0);
             s.MakeButton("below", c);
             // Only the image is disabled, so the button's own rectangle must be enough to take
             // the hit.
             s.MakeButton("bare", c).gameObject().GetComponent<Image>()->SetEnabled(false);
         },
         {"bare"}},
        {"not interactable swallows the click",
         [](UiScene& s) {
             GameObject& c = s.MakeCanvas("canvas", 0);
             s.MakeButton("below", c);
             // The locked button still takes the hit, so the one below hears nothing either.
             s.MakeButton("locked", c).interactable = false;
         },
         {}},
        {"a click beside the button misses it",
         [](UiScene& s) {
             GameObject& c = s.MakeCanvas("canvas", 0);
             // With an offset of 300 the button covers x 920 to 1120, and the click lands at 720.
             s.MakeButton("aside", c, {300.f, 0.f});
         },
         {}},
        {"elements outside every canvas are no interface",
         [](UiScene& s) {
             // A plain object without a canvas, so nothing under it can be hit.
             GameObject& loose = s.engine.CreateObject("loose");
             s.MakeButton("orphan", loose);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene scene;
        c.build(scene);
        scene.ClickAt(kCentre);
        EXPECT_EQ(scene.clicks, c.expected);
    }
}

TEST_F(UIEventSystemTest, ClicksRunInTheInputPhaseBeforeUpdates) {
    struct Watcher : Component {
        const Strings* clicks = nullptr;
        // No frame here yields 99, so a failure with this value means that Update did not run at
        // all, unlike a 0, which means that it ran before the click.
        size_t seenInUpdate = 99;
        void Update() override { seenInUpdate = clicks->size(); }
    };
    GameObject& canvas = MakeCanvas("canvas", 0);
    MakeButton("b", canvas);
    Watcher& w = engine.CreateObject("watcher").AddComponent<Watcher>();
    w.clicks = &clicks;
    engine.Step();
    ui().QueueClick(kCentre);
    EXPECT_TRUE(clicks.empty()) << "queued clicks wait for the next frame";
    engine.Step();
    // The click handler had already run when Update was called in the same frame; the other way
    // round this would be 0.
    EXPECT_EQ(w.seenInUpdate, 1u);
}

TEST_F(UIEventSystemTest, EachQueuedClickIsHitTestedAfterTheOnesBefore) {
    GameObject& canvas = MakeCanvas("canvas", 0);
    MakeButton("below", canvas);
    Button& top = MakeButton("top", canvas);
    // Hides the button during the first click, so the second click of the same frame must find the
    // one below. Testing both against the state at the start of the frame would give "top" twice.
    top.AddListener([&] { top.gameObject().SetActive(false); });
    ui().QueueClick(kCentre);
    ui().QueueClick(kCentre);
    engine.Step();
    EXPECT_EQ(clicks, (Strings{"top", "below"}));
}

TEST_F(UIEventSystemTest, LastClickTargetIsTheElementHitAndForgetsDestroyedOnes) {
    GameObject& canvas = MakeCanvas("canvas", 0);
    Button& b = MakeButton("b", canvas);
    GameObject& icon = MakeImage("icon", b.gameObject());
    ClickAt(kCentre);
    // The target is the graphic under the pointer, not the button that handled the click.
    EXPECT_EQ(ui().lastClickTarget(), &icon);
    EXPECT_EQ(ui().HitTest(kCentre), &icon);
    engine.Destroy(icon);
    // Destruction takes effect at the end of the frame, so the target is asked for only after this
    // step.
    engine.Step();
    EXPECT_EQ(ui().lastClickTarget(), nullptr);
    // Near the canvas corner, well outside the button's 620 to 820, so the click hits nothing.
    ClickAt({10.f, 10.f});
    EXPECT_EQ(ui().lastClickTarget(), nullptr);
}

TEST_F(UIEventSystemTest, PointerEnterIsRaisedOnceForTheNewlyHoveredButton) {
    GameObject& canvas = MakeCanvas("canvas", 0);
    // The left button covers x 320 to 520 and the right one 920 to 1120, which leaves x = 720 as a
    // gap between them.
    MakeButton("left", canvas, {-300.f, 0.f});
    Button& right = MakeButton("right", canvas, {300.f, 0.f});
    right.interactable = false;  // hovering does not ask for it
    // The pointer will be over this icon, and the enter must still be reported for the button
    // around it.
    MakeImage("icon", right.gameObject());

    MoveTo({420.f, 1280.f});
    MoveTo({430.f, 1290.f});  // still on it
    EXPECT_EQ(enters, (Strings{"left"}));
    MoveTo({1020.f, 1280.f});  // onto the icon inside the right button
    MoveTo({720.f, 1280.f});   // between them
    // The pointer was over no button in between, so coming back counts as a new enter.
    MoveTo({420.f, 1280.f});
    EXPECT_EQ(enters, (Strings{"left", "right", "left"}));

    // Several moves in one frame: only where the pointer ends up counts.
    ui().QueuePointerMove({1020.f, 1280.f});
    ui().QueuePointerMove({720.f, 1280.f});
    engine.Step();
    // The right button was passed over only within the frame, and the frame ends in the gap, so
    // the three enters from before stay as they are.
    EXPECT_EQ(enters.size(), 3u);
    EXPECT_TRUE(clicks.empty());
}

// No move is queued here: the click itself brings the pointer onto the button, and the enter is
// raised before the click is handled. The second click finds the pointer already there and raises
// no further enter.
TEST_F(UIEventSystemTest, AClickFirstEntersTheElementUnderIt) {
    GameObject& canvas = MakeCanvas("canvas", 0);
    Button& star = MakeButton("star", canvas);
    std::vector<std::string> order;
    star.AddPointerEnterListener([&] { order.push_back("enter"); });
    star.AddListener([&] { order.push_back("click"); });
    ClickAt(kCentre);
    ClickAt(kCentre);
    EXPECT_EQ(order, (Strings{"enter", "click", "click"}));
}

TEST_F(UIEventSystemTest, ClickHandlersHearThePointOnTheCanvas) {
    // Clicks are not only for buttons: a component that implements the handler interface hears
    // them too.
    struct Tappable : Component, PointerClickHandler {
        std::vector<Vec2> taps;
        void OnPointerClick(const PointerEventData& e) override { taps.push_back(e.position); }
    };
    GameObject& canvas = MakeCanvas("canvas", 0);
    GameObject& label = MakeImage("label", canvas);
    Tappable& tappable = label.AddComponent<Tappable>();
    ClickAt({700.f, 1300.f});
    ASSERT_EQ(tappable.taps.size(), 1u);
    // The point is given in canvas units and not relative to the element, which would make it
    // (-20, 20) from the label's centre.
    EXPECT_EQ(tappable.taps[0], Vec2(700.f, 1300.f));

    // A disabled component hears no clicks even while its image can still be hit, so the count
    // stays at 1.
    tappable.SetEnabled(false);
    ClickAt({700.f, 1300.f});
    EXPECT_EQ(tappable.taps.size(), 1u);
}

TEST_F(UIEventSystemTest, DrawOrderIsTheReverseOfTheClickOrder) {
    GameObject& high = MakeCanvas("high", 3);
    GameObject& low = MakeCanvas("low", 0);
    GameObject& a = MakeImage("a", low);
    GameObject& a1 = MakeImage("a1", a);
    GameObject& b = MakeImage("b", low);
    GameObject& h = MakeImage("h", high);
    GameObject& hidden = MakeImage("hidden", low);
    hidden.SetActive(false);
    std::vector<GameObject*> order;
    ui().ElementsInDrawOrder(order);
    // Back to front: the canvas of order 0 comes before that of order 3 although it was made
    // later, a parent comes before its children, and a1 comes before b because a's whole subtree
    // is drawn first. The canvas objects are listed too, while the inactive image is left out.
    EXPECT_EQ(order, (std::vector<GameObject*>{&low, &a, &a1, &b, &high, &h}));
}

// The shown elements are collected from the trees that hold a canvas: one deep under plain
// objects, one made after them, one moved to another tree, one added to an object that already
// had children, one first shown when its object is switched on, one destroyed; another engine's
// canvases never mix in.
TEST_F(UIEventSystemTest, ACanvasShowsItsElementsWhereverItsTreeIsAndUntilItGoes) {
    std::vector<GameObject*> order;
    // The same vector goes into each call without being cleared here, so the event system has to
    // replace its old contents; the returned copy is what gets compared.
    auto drawOrder = [&] {
        ui().ElementsInDrawOrder(order);
        return order;
    };
    GameObject& world = engine.CreateObject("world");
    GameObject& holder = engine.CreateObject("holder", &world.transform());
    GameObject& deep = engine.CreateObject("deep", &holder.transform());
    // This canvas sits two levels down, and its tree's root was made before "top", which puts it
    // first.
    deep.AddComponent<Canvas>();
    deep.AddComponent<RectTransform>();
    GameObject& d1 = MakeImage("d1", deep);
    GameObject& top = MakeCanvas("top", 0);
    GameObject& t1 = MakeImage("t1", top);
    EXPECT_EQ(drawOrder(), (std::vector<GameObject*>{&deep, &d1, &top, &t1}));

    // A second engine alive at the same time, whose canvas must not appear in this one's list.
    UiScene other;
    GameObject& elsewhere = other.MakeCanvas("elsewhere", 0);
    other.MakeImage("e1", elsewhere);
    EXPECT_EQ(drawOrder(), (std::vector<GameObject*>{&deep, &d1, &top, &t1}));

    // Moved under a plain object made after "top": it now comes after it among equal orders.
    GameObject& later = engine.CreateObject("later");
    holder.transform().SetParent(&later.transform());
    EXPECT_EQ(drawOrder(), (std::vector<GameObject*>{&top, &t1, &deep, &d1}));

    GameObject& plain = engine.CreateObject("plain");
    // The image exists before there is a canvas above it, so it stays out of the list until the
    // canvas is added to its parent.
    GameObject& p1 = MakeImage("p1", plain);
    EXPECT_EQ(drawOrder(), (std::vector<GameObject*>{&top, &t1, &deep, &d1}));
    plain.AddComponent<Canvas>().sortingOrder = 2;
    plain.AddComponent<RectTransform>();
    EXPECT_EQ(drawOrder(), (std::vector<GameObject*>{&top, &t1, &deep, &d1, &plain, &p1}));

    GameObject& asleep = engine.CreateObject("asleep");
    asleep.SetActive(false);
    // Added while the object is inactive: the canvas and its image must stay hidden, and then
    // appear once the object is switched on, with no further call.
    asleep.AddComponent<Canvas>().sortingOrder = 3;
    asleep.AddComponent<RectTransform>();
    GameObject& s1 = MakeImage("s1", asleep);
    EXPECT_EQ(drawOrder(), (std::vector<GameObject*>{&top, &t1, &deep, &d1, &plain, &p1}));
    asleep.SetActive(true);
    EXPECT_EQ(drawOrder(),
              (std::vector<GameObject*>{&top, &t1, &deep, &d1, &plain, &p1, &asleep, &s1}));

    // The deep canvas was moved into this tree, so it goes together with its root.
    engine.Destroy(later);
    engine.Destroy(top);
    engine.Step();
    EXPECT_EQ(drawOrder(), (std::vector<GameObject*>{&plain, &p1, &asleep, &s1}));
}

TEST(UIEventSystemScreen, ScreenPixelsMapOntoTheFittedCanvas) {
    struct Case {
        int w, h;
        Vec2 screen, canvas;
    };
    // The 1440 x 2560 canvas is scaled to fit and centred. On 1080 x 1920 the scale is 0.75. At a
    // width of 2000 it stays 1080 wide, leaving bars of (2000 - 1080) / 2 = 460; at a height of
    // 2920 the bars are (2920 - 1920) / 2 = 500. A screen without a size must give the origin and
    // not a division by zero.
    const Case cases[] = {
        {1080, 1920, {0.f, 0.f}, {0.f, 2560.f}},        // top-left corner
        {1080, 1920, {1080.f, 1920.f}, {1440.f, 0.f}},  // bottom-right corner
        {1080, 1920, {540.f, 960.f}, {720.f, 1280.f}},  // centre
        {2000, 1920, {460.f, 0.f}, {0.f, 2560.f}},      // wide screen: bars at the sides
        {1080, 2920, {540.f, 500.f}, {720.f, 2560.f}},  // tall screen: bars above and below
        {0, 0, {5.f, 5.f}, {0.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        // Screen y grows downward and canvas y upward, so the top row of the fitted area maps to
        // 2560.
        const Vec2 p = UIEventSystem::ScreenToCanvas(c.screen, c.w, c.h);
        EXPECT_NEAR(p.x, c.canvas.x, 1e-3f);
        EXPECT_NEAR(p.y, c.canvas.y, 1e-3f);
    }
}

}  // namespace
}  // namespace ac
