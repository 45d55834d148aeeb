/*
 * Prepares the game scene for the stored world and offers lookups shared by the rest of the class.
 * Start fixes worldId before it launches WorldStartRoutine, and the ground, decorations and world
 * entries all follow from that id. Scene objects may be absent, so each pointer is tested before
 * use.
 */
#include "economy/UIController.h"

#include "economy/World.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefKey.h"
#include "platform/PrefStore.h"
#include "platform/UIWidgets.h"
#include "state/GameController.h"
#include "state/SaveKeys.h"

namespace ac {

void UIController::Start() {
    // The colony starts after this and loads the food of this world.
    worldId = StoredInt(SaveKeys::LastLoadedWorld, 0);
    StartRoutine(WorldStartRoutine());
}

int UIController::StoredInt(std::string_view key, int defaultValue) const {
    return gameObject().engine().prefs().GetInt(key, defaultValue);
}

// The store key is the prefix joined with the world id, which gives every world its own value.
int UIController::StoredWorldInt(std::string_view prefix, int world, int defaultValue) const {
    return StoredInt(PrefKey(prefix, world).view(), defaultValue);
}

void UIController::SetStoredWorldInt(std::string_view prefix, int world, int value) {
    gameObject().engine().prefs().SetInt(PrefKey(prefix, world).view(), value);
}

Routine UIController::WorldStartRoutine() {
    worldId = StoredInt(SaveKeys::LastLoadedWorld, 0);

    // Until the first world is done the player has nowhere to go, and the tap button waits for
    // its lesson or the second food.
    if (StoredWorldInt(SaveKeys::IsWorldCompleted, 0, 0) == 0) {
        // Once world 0 is marked completed this branch is skipped, and both buttons keep the state
        // they already had.
        if (WorldButton)
            WorldButton->SetActive(false);
        if (ClickerButton) {
            const bool tapKnown = StoredWorldInt(SaveKeys::AteFoodW, 0, 0) > 1 ||
                                  StoredInt(SaveKeys::IsTapGuidanceCompleted, 0) == 1;
            ClickerButton->SetActive(tapKnown);
        }
    }

    World* current = GetActiveWorld();
    if (current && GameController::instance)
        GameController::instance->SetGround(current->groundColors);
    DecorationActivation();

    InitLevelProgress();

    for (size_t i = 0; i < worlds.size(); ++i) {
        World* world = worlds[i];
        if (!world)
            continue;
        const int id = static_cast<int>(i);
        // World 0 needs no stored flag; the others open when bought or buyable.
        if (id == 0 || StoredWorldInt(SaveKeys::IsWorldBuy, id, 0) == 1 ||
            StoredWorldInt(SaveKeys::IsWorldBuyable, id, 0) == 1) {
            world->SetAsOpen();
        }
    }
    // Comes after the loop, so no later SetAsOpen call follows the current entry's own marking.
    if (current)
        current->SetAsCurrent();
    co_return;
}

// Returns null for an id outside the list as well as for an empty slot, so callers must test the
// result.
World* UIController::GetActiveWorld() const {
    if (worldId < 0 || static_cast<size_t>(worldId) >= worlds.size())
        return nullptr;
    return worlds[static_cast<size_t>(worldId)];
}

void UIController::CheckWorldButtons() {
    for (World* world : worlds) {
        if (world)
            world->CheckBuyButtonInteractable();
    }
}

void UIController::DecorationActivation() {
    for (size_t i = 0; i < Decorations.size(); ++i) {
        // With worldId 2 only entry 2 is shown; an id without an entry hides them all.
        if (Decorations[i])
            Decorations[i]->SetActive(static_cast<int>(i) == worldId);
    }
}

}  // namespace ac
