/*
 * Opens one world's panel entry as far as its saved flags allow, and carries out its purchase.
 * SetAsOpen refreshes the price first and then stops at the stage the flags have reached. Buy and
 * CheckBuyButtonInteractable both compare the gold with that stored price, so SetAsOpen or
 * SetPrice has to run before them. World 0 skips both flags and so counts as owned.
 */
#include "economy/World.h"

#include <string>

#include "economy/Converter.h"
#include "economy/GoldController.h"
#include "economy/MathHelper.h"
#include "economy/UIController.h"
#include "platform/Animator.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefKey.h"
#include "platform/PrefStore.h"
#include "platform/UIWidgets.h"
#include "state/SaveKeys.h"

namespace ac {

namespace {

void Show(Component* c) {
    if (c)
        c->gameObject().SetActive(true);
}

}  // namespace

int World::StoredInt(std::string_view prefix, int defaultValue) const {
    return gameObject().engine().prefs().GetInt(PrefKey(prefix, worldId).view(), defaultValue);
}

// Without a UIController no world counts as current, so an owned entry then shows its gain and
// adds it.
bool World::IsCurrentWorld() const {
    return UIController::instance && UIController::instance->worldId == worldId;
}

void World::SetPrice() {
    price = MathHelper::GetWorldOpenPrice(worldId);
}

void World::SetAsOpen() {
    Debug::Log("SetAsOpen ", worldId);
    SetPrice();
    Show(worldNameText);
    // A flag that was never saved reads as 0, so the entry stops here with its price set and its
    // name shown.
    if (worldId != 0 && StoredInt(SaveKeys::IsWorldBuyable, 0) != 1)
        return;

    if (worldId != 0 && StoredInt(SaveKeys::IsWorldBuy, 0) != 1) {
        if (worldBuyButton) {
            // One press action however often the entry is opened.
            if (buyListenerId_ != 0)
                worldBuyButton->RemoveListener(buyListenerId_);
            buyListenerId_ = worldBuyButton->AddListener([this] { Buy(); });
            // Shown first: the check leaves a hidden button alone.
            Show(worldBuyButton);
            CheckBuyButtonInteractable();
            Debug::Log("World price ", price);
            if (worldBuyButtonText) {
                worldBuyButtonText->text =
                    price <= 0.f ? std::string("FREE")
                                 : Converter::NumberTextFormatter(price, "F2") + "<sprite=0>";
            }
        }
        if (unlockArea)
            unlockArea->SetActive(true);
        return;
    }

    Debug::Log("World owned ", worldId);
    if (worldButton)
        worldButton->interactable = true;
    // The current world stops here, before its gain can join the passive income.
    if (IsCurrentWorld())
        return;
    SetGainText(true);
    Show(worldGainText);
    Show(worldAverageText);
}

void World::SetGainText(bool withAdd) {
    // A world with no saved ant count is reckoned with one ant. A gain of 0.5 for one ant and 4
    // saved ants make a gainValue of 2.
    const int ants = StoredInt(SaveKeys::AntCountWorld, 1);
    gainValue = MathHelper::CalculateAntGain(worldId, 1) * static_cast<float>(ants);
    if (worldGainText) {
        worldGainText->text =
            "<sprite=0>" + Converter::NumberTextFormatter(gainValue, "F2") + "/min";
    }
    // The gain is added on top of what is there, so a second call with withAdd true counts this
    // world twice.
    if (withAdd && GoldController::instance)
        GoldController::instance->passiveGold += gainValue;
}

void World::CheckBuyButtonInteractable() {
    if (!worldBuyButton || !worldBuyButton->gameObject().activeSelf())
        return;
    // With no gold controller the gold counts as 0, which leaves the button pressable only for a
    // free world.
    const float gold = GoldController::instance ? GoldController::instance->TotalGold() : 0.f;
    worldBuyButton->interactable = price <= gold;
}

bool World::Buy() {
    GoldController* gold = GoldController::Instance;
    // The price is checked at the press: the button's state may be a gain or a purchase behind.
    if (!gold || !(price <= gold->TotalGold())) {
        Debug::Log("BuyWorld ", worldId, ": the gold does not cover ", price);
        return false;
    }
    if (price > 0.f)
        gold->ReduceGold(price);
    // The flag is saved before LoadWorld runs, so anything that reads it during the move finds the
    // world owned.
    gameObject().engine().prefs().SetInt(PrefKey(SaveKeys::IsWorldBuy, worldId).view(), 1);
    if (UIController::instance)
        UIController::instance->LoadWorld(worldId);
    Debug::Log("World bought ", worldId);
    return true;
}

void World::BuyWorld() {
    if (!unlockArea)
        return;
    if (Animator* anim = unlockArea->GetComponent<Animator>())
        anim->Play("world_unlock");
}

void World::SetAsCurrent() {
    if (worldMark)
        worldMark->SetActive(true);
}

}  // namespace ac
