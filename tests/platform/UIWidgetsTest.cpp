/*
 * Checks how buttons, sliders and UI rectangles behave by creating them in a small Engine and
 * calling them directly, without stepping a frame. The engine gets an in-memory preference store
 * and a headless backend, so each test starts from an empty state. Button tests record what their
 * listeners did, in a list or a counter, and compare it after each click. Rectangle tests extend
 * the same fixture and compare canvasRect() with numbers worked out by hand on the 1440 x 2560
 * canvas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/MemoryPrefStore.h"
#include "platform/UIWidgets.h"
#include "platform/headless/HeadlessBackend.h"

namespace ac {
namespace {

class UIWidgetsTest : public ::testing::Test {
protected:
    Button& MakeButton(const std::string& name, Transform* parent = nullptr) {
        return engine.CreateObject(name, parent).AddComponent<Button>();
    }

    // Listeners write here, so it is declared before the engine and outlives the buttons that hold
    // them.
    std::vector<std::string> calls;
    MemoryPrefStore prefs;
    HeadlessBackend backend;
    // Takes the addresses of prefs and backend, so it must stay declared after them: it is then
    // built last and destroyed first.
    Engine engine{EngineServices{&prefs, &backend, nullptr, 1}};
};

TEST_F(UIWidgetsTest, ListenersRunInTheOrderAddedAndRemoveById) {
    Button& b = MakeButton("b");
    b.AddListener([&] { calls.push_back("first"); });
    const int second = b.AddListener([&] { calls.push_back("second"); });
    b.AddListener([&] { calls.push_back("third"); });
    b.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));

    calls.clear();
    b.RemoveListener(second);
    b.RemoveListener(12345);  // unknown ids are ignored
    b.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    // Three were added and one removed; the unknown id must not have lowered the count.
    EXPECT_EQ(b.listenerCount(), 2u);

    calls.clear();
    b.RemoveAllListeners();
    b.Click();
    EXPECT_TRUE(calls.empty());
}

TEST_F(UIWidgetsTest, ListenerChangesDuringAClickTakeEffectFromTheNextClick) {
    Button& b = MakeButton("b");
    // Both ids are declared before the listeners that use them. The lambda captures them by
    // reference and reads them only at the click, when AddListener has already filled them in.
    int selfId = 0;
    int laterId = 0;
    selfId = b.AddListener([&] {
        calls.push_back("once");
        b.RemoveListener(selfId);
        b.RemoveListener(laterId);
        // The inner lambda reaches calls through the fixture's this pointer, so it does not depend
        // on the outer listener, which has just been removed.
        b.AddListener([&] { calls.push_back("added"); });
    });
    laterId = b.AddListener([&] { calls.push_back("later"); });

    b.Click();
    // "later" still runs although it was removed before its turn, and "added" does not run yet: a
    // click works on the listeners present when it began.
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "later"}));
    calls.clear();
    b.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

TEST_F(UIWidgetsTest, ClickRunsNothingUnlessInteractableAndActive) {
    GameObject& panel = engine.CreateObject("panel");
    Button& b = MakeButton("b", &panel.transform());
    int runs = 0;
    b.AddListener([&] { ++runs; });

    b.interactable = false;
    b.Click();
    b.interactable = true;
    // Switches off the parent, not the button, to show that an inactive ancestor also blocks the
    // click.
    panel.SetActive(false);
    b.Click();
    panel.SetActive(true);
    b.SetEnabled(false);
    b.Click();
    // Each of the three clicks had exactly one condition closed, so a nonzero count means that one
    // of them is not checked.
    EXPECT_EQ(runs, 0);

    b.SetEnabled(true);
    b.Click();
    EXPECT_EQ(runs, 1);
}

TEST_F(UIWidgetsTest, PointerEnterListenersRunWhileActiveEvenIfNotInteractable) {
    Button& b = MakeButton("star");
    b.interactable = false;
    int entered = 0;
    const int id = b.AddPointerEnterListener([&] { ++entered; });
    b.PointerEnter();
    EXPECT_EQ(entered, 1);
    b.gameObject().SetActive(false);
    b.PointerEnter();
    EXPECT_EQ(entered, 1);
    b.gameObject().SetActive(true);
    b.RemovePointerEnterListener(id);
    b.PointerEnter();
    EXPECT_EQ(entered, 1);
}

TEST_F(UIWidgetsTest, SliderClampsItsValue) {
    struct Case {
        float min, max, set, value, normalized;
    };
    const Case cases[] = {
        {0.f, 1.f, 0.25f, 0.25f, 0.25f}, {0.f, 1.f, 2.f, 1.f, 1.f}, {0.f, 1.f, -1.f, 0.f, 0.f},
        {10.f, 20.f, 15.f, 15.f, 0.5f},  {5.f, 5.f, 7.f, 5.f, 0.f}, {0.f, 1.f, NAN, 0.f, 0.f},
    };
    Slider& s = engine.CreateObject("slider").AddComponent<Slider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " set " << c.set);
        // One slider serves all cases and still holds the previous value, so the range is set
        // before SetValue clamps to it. For 15 in 10..20 the normalized value is (15 - 10) / (20 -
        // 10) = 0.5. An empty range such as 5..5 gives 0 instead of dividing by zero, and NAN
        // becomes the minimum.
        s.minValue = c.min;
        s.maxValue = c.max;
        s.SetValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.value);
        EXPECT_FLOAT_EQ(s.normalizedValue(), c.normalized);
    }
}

// Rectangles on the 1440 x 2560 canvas: centre offsets from the parent's centre, in the parent's
// scaled units; sizes scaled by the element's own scale.
class UIRectTransformTest : public UIWidgetsTest {
protected:
    RectTransform& Element(Transform* parent, Vec2 pos, Vec2 size, Vec3 scale = Vec3::one()) {
        GameObject& g = engine.CreateObject("e", parent);
        g.transform().SetLocalScale(scale);
        auto& r = g.AddComponent<RectTransform>();
        r.anchoredPosition = pos;
        r.sizeDelta = size;
        return r;
    }
    // x and y are the corner with the smallest coordinates, not the centre.
    static void ExpectRect(const Rect& r, float x, float y, float w, float h) {
        EXPECT_FLOAT_EQ(r.x, x);
        EXPECT_FLOAT_EQ(r.y, y);
        EXPECT_FLOAT_EQ(r.width, w);
        EXPECT_FLOAT_EQ(r.height, h);
    }
};

TEST_F(UIRectTransformTest, TopLevelIsPlacedFromTheCanvasCentre) {
    // The canvas centre is (720, 1280); taking off half the size, (100, 50), gives the corner
    // (620, 1230).
    ExpectRect(Element(nullptr, {0.f, 0.f}, {200.f, 100.f}).canvasRect(), 620.f, 1230.f, 200.f,
               100.f);
    // The centre lands on (0, 2560), a canvas corner, and the rectangle may hang over the edge
    // without being clamped.
    ExpectRect(Element(nullptr, {-720.f, 1280.f}, {100.f, 100.f}).canvasRect(), -50.f, 2510.f,
               100.f, 100.f);
}

TEST_F(UIRectTransformTest, ChildrenFollowTheirParentsPlaceAndScale) {
    RectTransform& panel = Element(nullptr, {100.f, 0.f}, {400.f, 400.f}, {2.f, 2.f, 1.f});
    ExpectRect(panel.canvasRect(), 420.f, 880.f, 800.f, 800.f);
    // 50 units right of the panel's centre are 100 on the canvas; the child is doubled too.
    RectTransform& child = Element(&panel.transform(), {50.f, 0.f}, {10.f, 20.f});
    ExpectRect(child.canvasRect(), 910.f, 1260.f, 20.f, 40.f);
    // A plain object between them adds its scale but no offset.
    GameObject& holder = engine.CreateObject("holder", &panel.transform());
    holder.transform().SetLocalScale({0.5f, 0.5f, 1.f});
    // The scales multiply to 2 x 0.5 = 1, so the centre is (820, 1280 + 100) and the corner (770,
    // 1330).
    RectTransform& grandchild = Element(&holder.transform(), {0.f, 100.f}, {100.f, 100.f});
    ExpectRect(grandchild.canvasRect(), 770.f, 1330.f, 100.f, 100.f);
}

TEST_F(UIRectTransformTest, MirroredKeepsItsAreaAndZeroScaleContainsNothing) {
    RectTransform& mirrored = Element(nullptr, {0.f, 0.f}, {100.f, 100.f}, {-1.f, 1.f, 1.f});
    // A width of 100 x -1 must come out as 100 with the corner still on the left, or Contains
    // would fail for every point.
    ExpectRect(mirrored.canvasRect(), 670.f, 1230.f, 100.f, 100.f);
    EXPECT_TRUE(mirrored.canvasRect().Contains({720.f, 1280.f}));

    RectTransform& shrunk = Element(nullptr, {0.f, 0.f}, {100.f, 100.f}, {0.f, 0.f, 1.f});
    // The point is the exact centre, so even that does not count as inside an empty rectangle.
    EXPECT_FALSE(shrunk.canvasRect().Contains({720.f, 1280.f}));
}

TEST_F(UIRectTransformTest, CanvasCoversTheReferenceCanvas) {
    GameObject& root = engine.CreateObject("canvas");
    root.AddComponent<Canvas>();
    auto& rect = root.AddComponent<RectTransform>();
    // The canvas must ignore this size and report the full reference area.
    rect.sizeDelta = {10.f, 10.f};
    ExpectRect(rect.canvasRect(), 0.f, 0.f, 1440.f, 2560.f);
    RectTransform& child = Element(&root.transform(), {0.f, -1000.f}, {100.f, 100.f});
    ExpectRect(child.canvasRect(), 670.f, 230.f, 100.f, 100.f);
}

}  // namespace
}  // namespace ac
