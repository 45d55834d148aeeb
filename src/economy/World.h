#pragma once

#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"

namespace ac {

class Button;
class GameObject;
class Label;

// One entry of the world list: its foods, its ground colours and, once owned, what it earns per
// minute while the player is elsewhere.
//
// Partial until the world panel is built: an owned world is opened in full (its button, its gold
// per minute, which joins the passive income), but a buyable world only shows its price and its
// unlock area; the buy press, the panel's slide and the switch to another world come with the
// panel.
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

private:
    bool IsCurrentWorld() const;
    int StoredInt(std::string_view prefix, int defaultValue) const;
};

}  // namespace ac
