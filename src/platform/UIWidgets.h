#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/FrameSystem.h"
#include "platform/LifeToken.h"
#include "platform/RectTransform.h"

namespace ac {

class Engine;

// Root of an interface tree. Canvases with a higher sorting order are drawn above and receive
// clicks first; within a canvas, later siblings are above earlier ones and children are above
// their parent. A disabled canvas hides its whole tree. Elements outside every canvas are not
// part of the interface.
class Canvas final : public Component {
public:
    int sortingOrder = 0;

    ~Canvas() override;
    // Every canvas that has woken, of every engine in the process (a canvas wakes when its object
    // is first active; before that nothing under it is shown): the event system collects the
    // shown elements from the trees that hold one instead of walking every object of the scene.
    void Awake() override;
};

// Something drawn in the interface. raycastTarget decides whether it stops clicks.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
};

class Image final : public Graphic {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    std::string sprite;  // sprite name; empty draws a plain rectangle
    float fillAmount = 1.f;
    FillMethod fillMethod = FillMethod::None;
};

// A text label with rich-text tags: <sprite=0> (the gold coin), <color=red>, <color=#RRGGBB>,
// <#RRGGBB> (also #RGB, #RGBA and #RRGGBBAA), </color>, <size=N> or <size=N%>, </size>,
// <b></b>, <link="id">...</link>, line breaks as a newline character or <br>. Tag names are
// case-insensitive; a tag that is not understood is shown as text.
class Label final : public Graphic {
public:
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 60.f;  // canvas units
    Align align = Align::Center;
    bool richText = true;
    // Long lines break at blanks to fit the label's width.
    bool wordWrap = true;
    // Text that would not fit its rectangle (with a small margin) is drawn smaller, every size in
    // it by the same share, down to kSmallestFit of its own size.
    bool shrinkToFit = false;
    // Canvas units per unit of a <size=N> tag. A label whose texts were written for a small
    // world-space font (the ant eater's "<size=8>AntEater</size>" over a body of about 6) sets
    // it so that its tagged sizes keep their proportion to fontSize.
    float sizeTagUnit = 1.f;
    static constexpr float kFitMargin = 0.92f;
    static constexpr float kSmallestFit = 0.4f;

    // A run of text with one style, as the renderer draws it.
    struct Run {
        std::string text;  // empty for a sprite
        int sprite = -1;   // sprite index for <sprite=N>
        Color color;
        float size = 0.f;
        bool bold = false;
        std::string link;        // link id, empty when none
        bool lineBreak = false;  // this run ends its line
    };
    std::vector<Run> Parse() const;
    // The runs as drawn: Parse(), made smaller as far as shrinkToFit asks.
    std::vector<Run> FittedRuns() const;
    // Whether these runs' layout lies inside the rectangle's width and height times share.
    static bool Fits(const std::vector<Run>& runs, const Rect& area, Align align, float fontSize,
                     bool wordWrap, float share = 1.f);
    // The text without tags (sprites as a blank, line breaks as a newline), for tests and
    // measuring.
    std::string PlainText() const;

    // A piece of one run placed on one line, in canvas units.
    struct Fragment {
        int run = 0;       // index into the parsed runs
        std::string text;  // the part of the run's text on this line (empty for a sprite)
        Rect box;          // covers the piece's glyphs and the full height of its line
    };
    // The layout the renderer draws and LinkAt reads: each character (UTF-8 code point) is
    // 0.55 x its size wide, a sprite is a square of its size, a line is 1.2 x the largest size on
    // it high. Lines are aligned as align says and the block of lines is centred vertically in
    // the label's rectangle. Blanks at a wrapped line's end take no room.
    static std::vector<Fragment> LayoutRuns(const std::vector<Run>& runs, const Rect& area,
                                            Align align, float fontSize, bool wordWrap);
    // The layout of this label in its RectTransform (empty without one).
    std::vector<Fragment> Layout() const;
    // The link id whose text is under a canvas point, or empty.
    std::string LinkAt(const Vec2& canvasPoint) const;
};

// What an interface event tells its receiver.
struct PointerEventData {
    Vec2 position;  // canvas units
};

// Components that take clicks or hovering from the event system. A component may implement
// either or both; only active and enabled components receive events.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& event) = 0;
};

// A button. Its listeners run in the order they were added when it is clicked while interactable.
class Button final : public Component, public PointerClickHandler, public PointerEnterHandler {
public:
    bool interactable = true;

    // The button on the object with that name: an active one first when several share the name.
    // For test hooks, tools and tests only; the game never searches the scene.
    static Button* FindByName(const Engine& engine, std::string_view name);

    using Listener = std::function<void()>;
    int AddListener(Listener fn);
    void RemoveListener(int id);
    void RemoveAllListeners();
    size_t listenerCount() const { return listeners_.size(); }
    // Runs the listeners as a click does; does nothing when not interactable or inactive.
    // Listeners added or removed by a listener take effect from the next click.
    void Click();

    // Pointer-enter listeners (interface hover or a finger moving onto it). They run whether or
    // not the button is interactable, while it is active.
    int AddPointerEnterListener(Listener fn);
    void RemovePointerEnterListener(int id);
    void PointerEnter();

    void OnPointerClick(const PointerEventData&) override { Click(); }
    void OnPointerEnter(const PointerEventData&) override { PointerEnter(); }

private:
    static void RunCopy(const std::vector<std::pair<int, Listener>>& listeners);
    std::vector<std::pair<int, Listener>> listeners_;
    std::vector<std::pair<int, Listener>> enterListeners_;
    int nextId_ = 1;
};

class Slider final : public Component {
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool interactable = false;
    float value() const { return value_; }
    // Clamped to [minValue, maxValue].
    void SetValue(float v);
    // The value's place between minValue and maxValue, 0 to 1 (0 when they are equal).
    float normalizedValue() const;

private:
    float value_ = 0.f;
};

// Turns pointer input into interface events in the first phase of each frame: a click goes to the
// topmost element under the point that blocks clicks (canvas sorting order, then later in the
// hierarchy first). That element, or its nearest ancestor with a click handler, receives it; a
// button that is not interactable swallows it. A click first counts as the pointer arriving there,
// as a finger does. Pointer moves raise pointer-enter on the newly hovered element.
class UIEventSystem final : public FrameSystem {
public:
    explicit UIEventSystem(Engine& engine) : engine_(engine) {}
    // Canvas coordinates (see RectTransform).
    void QueueClick(const Vec2& canvasPoint);
    void QueuePointerMove(const Vec2& canvasPoint);
    void OnInputPhase() override;
    // The topmost object under the point that blocks clicks, or null.
    GameObject* HitTest(const Vec2& canvasPoint) const;
    // The last element a click landed on (for tests); null once it is destroyed.
    GameObject* lastClickTarget() const { return lastClick_.get(); }

    // Every interface object that is shown, bottom first: the order the renderer draws and the
    // reverse of the order clicks are offered in.
    void ElementsInDrawOrder(std::vector<GameObject*>& out) const;
    // A screen pixel (origin top-left) on the reference canvas, which is scaled to fit the screen
    // and centred on it.
    static Vec2 ScreenToCanvas(const Vec2& screenPoint, int screenWidth, int screenHeight);

    // A shown interface object with the sorting order of its canvas and its place in the walk.
    struct Shown {
        GameObject* object;
        int sortingOrder;
        uint32_t found;
    };

private:
    void Hover(const Vec2& canvasPoint);
    void Click(const Vec2& canvasPoint);

    struct PendingEvent {
        Vec2 point;
        bool click = false;
    };
    Engine& engine_;
    std::vector<PendingEvent> pending_;             // in the order they came
    mutable std::vector<Shown> shown_;              // kept storage for the walk over shown objects
    mutable std::vector<const GameObject*> roots_;  // the top-level objects that hold a canvas
    WeakRef<GameObject> lastHover_;
    WeakRef<GameObject> lastClick_;
};

}  // namespace ac
