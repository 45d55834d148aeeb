/*
 * Builds interface parts in layers: MakeRect creates the child object and places it, MakeImage and
 * MakeLabel each put one component on such a rectangle, and the dimmed screen and paper panel are
 * made from those. The builders keep no state of their own; the references they return point into
 * the object just created under the given parent. SliderFill is the one part that works after
 * building, copying a slider's state to an image on each update.
 */
#include "content/Widgets.h"

#include "platform/Engine.h"
#include "platform/UIWidgets.h"

namespace ac::Widgets {

GameObject& MakeRect(Engine& engine, const std::string& name, GameObject& parent, Vec2 position,
                     Vec2 size) {
    GameObject& object = engine.CreateObject(name, &parent.transform());
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

Image& MakeImage(Engine& engine, const std::string& name, GameObject& parent, Vec2 position,
                 Vec2 size, Color color, const std::string& sprite) {
    Image& image = MakeRect(engine, name, parent, position, size).AddComponent<Image>();
    image.color = color;
    image.sprite = sprite;
    return image;
}

Label& MakeLabel(Engine& engine, const std::string& name, GameObject& parent, Vec2 position,
                 Vec2 size, float fontSize, Color color, const std::string& text, bool wordWrap) {
    Label& label = MakeRect(engine, name, parent, position, size).AddComponent<Label>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.wordWrap = wordWrap;
    // Prices and gold grow with play: a long number gets smaller instead of leaving its box.
    label.shrinkToFit = true;
    label.raycastTarget = false;
    return label;
}

GameObject& MakeDimmedScreen(Engine& engine, const std::string& name, GameObject& canvas) {
    GameObject& root = MakeRect(engine, name, canvas, {0.f, 0.f},
                                {RectTransform::kCanvasWidth, RectTransform::kCanvasHeight});
    root.AddComponent<Image>().color = kScreenDim;
    return root;
}

GameObject& MakePaperPanel(Engine& engine, const std::string& name, GameObject& parent, Vec2 size) {
    // Hands back the object rather than its image, since callers use the panel as a parent for
    // further parts.
    return MakeImage(engine, name, parent, {0.f, 0.f}, size, kPaperColor, "popup_panel")
        .gameObject();
}

}  // namespace ac::Widgets

namespace ac {

void SliderFill::Update() {
    // Does nothing until both pointers are set. With a range of 0 to 120, a value of 30 gives a
    // fill of 0.25.
    if (slider && fill)
        fill->fillAmount = slider->normalizedValue();
}

}  // namespace ac
