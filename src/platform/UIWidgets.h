#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/FrameSystem.h"
#include "platform/RectTransform.h"

namespace ac {

// Root of an interface tree. Canvases with a higher sorting order are drawn above and receive
// clicks first; within a canvas, later siblings are above earlier ones.
class Canvas : public Component {
public:
    int sortingOrder = 0;
};

// Something drawn in the interface. raycastTarget decides whether it stops clicks.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
};

class Image : public Graphic {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    std::string sprite;  // sprite name; empty draws a plain rectangle
    float fillAmount = 1.f;
    FillMethod fillMethod = FillMethod::None;
};

// A text label with rich-text tags: <sprite=0> (the gold coin), <color=red>, <#RRGGBB>, <size=N>,
// <link="id">...</link>, <b>, line breaks as "\n" or <br>.
class Label : public Graphic {
public:
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 60.f;  // canvas units
    Align align = Align::Center;
    bool richText = true;

    // A run of text with one style, as the renderer draws it.
    struct Run {
        std::string text;  // empty for a sprite
        int sprite = -1;   // sprite index for <sprite=N>
        Color color;
        float size = 0.f;
        bool bold = false;
        std::string link;  // link id, empty when none
        bool lineBreak = false;  // this run ends its line
    };
    std::vector<Run> Parse() const;
    // The text without tags (sprites as a blank), for tests and measuring.
    std::string PlainText() const;
    // The link id whose text is under a canvas point, or empty. Uses the same layout as the
    // renderer: glyphs 0.55 x fontSize wide, lines 1.2 x fontSize high.
    std::string LinkAt(const Vec2& canvasPoint) const;
};

// A button. Its listeners run in the order they were added when it is clicked while interactable.
class Button : public Component {
public:
    bool interactable = true;

    using Listener = std::function<void()>;
    int AddListener(Listener fn);
    void RemoveListener(int id);
    void RemoveAllListeners();
    size_t listenerCount() const { return listeners_.size(); }
    // Runs the listeners as a click does; does nothing when not interactable or inactive.
    void Click();

    // Pointer-enter listeners (interface hover or a finger moving onto it).
    int AddPointerEnterListener(Listener fn);
    void PointerEnter();

private:
    std::vector<std::pair<int, Listener>> listeners_;
    std::vector<std::pair<int, Listener>> enterListeners_;
    int nextId_ = 1;
};

class Slider : public Component {
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool interactable = false;
    float value() const { return value_; }
    void SetValue(float v);
    float normalizedValue() const;

private:
    float value_ = 0.f;
};

// Turns pointer input into interface events in the first phase of each frame: a click goes to the
// topmost interactable element under the point (canvas sorting order, then later siblings first);
// elements that do not block clicks are skipped.
class UIEventSystem : public FrameSystem {
public:
    explicit UIEventSystem(Engine& engine) : engine_(engine) {}
    // Canvas coordinates (see RectTransform).
    void QueueClick(const Vec2& canvasPoint);
    void QueuePointerMove(const Vec2& canvasPoint);
    void OnInputPhase() override;
    // The topmost object under the point that blocks clicks, or null.
    GameObject* HitTest(const Vec2& canvasPoint) const;
    // The last element a click landed on (for tests).
    GameObject* lastClickTarget() const { return lastClick_; }

private:
    Engine& engine_;
    std::vector<Vec2> clicks_;
    std::vector<Vec2> moves_;
    GameObject* lastHover_ = nullptr;
    GameObject* lastClick_ = nullptr;
};

}  // namespace ac
