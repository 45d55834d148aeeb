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

// What every panel over the game shares: the dim laid over the field, the paper of the panel and
// the ink written on it.
inline constexpr Color kScreenDim{0.f, 0.f, 0.f, 0.6f};
inline constexpr Color kPaperColor = Color::FromBytes(250, 236, 204);
inline constexpr Color kInkColor = Color::FromBytes(70, 45, 25);
// A full-screen root on the canvas whose image dims the game and stops clicks meant for it.
GameObject& MakeDimmedScreen(Engine& engine, const std::string& name, GameObject& canvas);
// The paper panel of a popup or dialog, centred on its parent.
GameObject& MakePaperPanel(Engine& engine, const std::string& name, GameObject& parent, Vec2 size);
}  // namespace Widgets

}  // namespace ac
