#pragma once

#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"

namespace ac {

class Button;
class GameObject;
class Label;

// One entry of the world panel: its foods, its ground colours, and what the entry shows in the
// world's saved state. Locked: as the scene built it. Buyable: the name, the unlock area and the
// buy button with the price ("FREE" when it costs nothing). Owned: the name and a pressable entry
// button, and for a world other than the current one the gold it earns per minute while the
// player is elsewhere (which joins the passive income).
//
// The HUD's start routine opens every entry that is not locked; the level bookkeeping opens the
// next world when one is completed. The buy press charges the price, marks the world owned and
// moves the player there through UIController::LoadWorld.
class World : public Component {
public:
    int worldId = 0;
    float price = -1.f;  // set from the world's opening price when the entry is opened
    GameObject* unlockArea = nullptr;
    int levelCount = 0;
    std::vector<Color> groundColors;
    Button* worldButton = nullptr;
    Label* worldNameText = nullptr;
    Button* worldBuyButton = nullptr;
    Label* worldBuyButtonText = nullptr;
    Label* worldAverageText = nullptr;
    Label* worldGainText = nullptr;
    GameObject* worldMark = nullptr;
    float gainValue = 0.f;  // gold per minute, as last computed

    void SetPrice();
    // Shows the entry as its saved state says (locked entries stay as built).
    void SetAsOpen();
    // Recomputes the gold per minute; withAdd also adds it to the passive income.
    void SetGainText(bool withAdd);
    void CheckBuyButtonInteractable();
    void SetAsCurrent();
    // The buy button's press: when the gold covers the price at this moment, charges it, marks
    // the world owned and moves there. Returns whether it bought.
    bool Buy();
    // Plays "world_unlock" on the unlock area's animation controller; no game flow calls it.
    void BuyWorld();

private:
    [[nodiscard]] bool IsCurrentWorld() const;
    [[nodiscard]] int StoredInt(std::string_view prefix, int defaultValue) const;

    int buyListenerId_ = 0;
};

}  // namespace ac
