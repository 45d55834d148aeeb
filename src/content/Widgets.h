#pragma once

#include <string>

#include "platform/Color.h"
#include "platform/RectTransform.h"

#include "platform/Component.h"

namespace ac {

class Engine;
class GameObject;
class Image;
class Label;
class Slider;

// Keeps a bar's fill image at the share of the slider's range that its value reaches.
class SliderFill : public Component {
public:
    Slider* slider = nullptr;
    Image* fill = nullptr;
    void Update() override;
};

// Small builders for the interface parts of a scene: a rectangle on the canvas, an image on one,
// a label on one. Positions and sizes are canvas units relative to the parent's rectangle.
namespace Widgets {
GameObject& MakeRect(Engine& engine, const std::string& name, GameObject& parent, Vec2 position,
                     Vec2 size);
Image& MakeImage(Engine& engine, const std::string& name, GameObject& parent, Vec2 position,
                 Vec2 size, Color color, const std::string& sprite = {});
// Labels never stop a click meant for the button under them.
Label& MakeLabel(Engine& engine, const std::string& name, GameObject& parent, Vec2 position,
                 Vec2 size, float fontSize, Color color, const std::string& text = {},
                 bool wordWrap = true);
}  // namespace Widgets

}  // namespace ac
