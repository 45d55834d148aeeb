#pragma once

#include <array>

namespace ac {

class AdController;
class Canvas;
class Engine;
class GameObject;
class ParticleSystem;
class Popup;
class PopupController;
class RateUs;
struct GameSceneRefs;

// Drawn above the HUD's canvas, so that an open popup takes the clicks first.
inline constexpr int kPopupCanvasSortingOrder = 50;

// The popup canvas, every popup and the ad layer of the game scene, for the builders that come
// after.
struct PopupRefs {
    PopupController* popupController = nullptr;
    // The ad controller that is live after this scene's load: on a reload it is the one kept from
    // the earlier scene, not the copy this scene brings (which removes itself).
    AdController* adController = nullptr;
    RateUs* rateUs = nullptr;
    Canvas* canvas = nullptr;
    // By PopupType value; index 3 stays null.
    std::array<Popup*, 8> popups{};
    ParticleSystem* confetti = nullptr;
    GameObject* rateUsPanel = nullptr;
};

void BuildPopups(Engine& engine, GameSceneRefs& refs);

}  // namespace ac
