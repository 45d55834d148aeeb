#pragma once

namespace ac {

class Engine;
class GameObject;
class UIController;
struct HudRefs;

// The world panel on the HUD canvas: a full-screen panel, off screen to the left until the HUD
// slides it in, with a title, a close button and the five world entries (globe, name, lock,
// "NEW WORLD" ribbon, buy button with the price, gold per minute, the current-world mark).
// Pressing an owned entry moves there through UIController::LoadWorld.
void BuildWorldPanel(Engine& engine, GameObject& canvas, UIController& ui, HudRefs& hud);

// One group of ground decorations per world, beside the road; the HUD shows only the current
// world's group.
void BuildDecorations(Engine& engine, UIController& ui);

}  // namespace ac
