#pragma once

#include <array>
#include <vector>

#include "platform/SingleInstance.h"
#include "popups/PopupType.h"

namespace ac {

class GameObject;
class Popup;

// Shows at most one popup at a time over the game scene and wires each popup's buttons to what
// they grant. Its gate flag decides whether rewarded offers taken through the ad controller grant
// anything. Latest wins: the component created last is `instance`.
class PopupController : public SingleInstance<PopupController, InstanceRule::LatestWins> {
public:
    static inline PopupController*& Instance = instance;

    // Popup objects indexed by PopupType value; index 3 is unused and stays null.
    std::vector<Popup*> popups;
    // The HUD's bottom area with the upgrade buttons, hidden while the level-end popup is open.
    GameObject* bottomButtonsArea = nullptr;
    // PopupType value of the open popup, -1 when none is open. Other controllers test it before
    // they act.
    int lastPopup = -1;

    // True while the published controller shows a popup; false when there is no controller.
    [[nodiscard]] static bool IsAnyOpen() { return instance && instance->lastPopup != -1; }
    // Offline gold offered by the welcome popup.
    double welcomeGold = 0.0;
    // Gate of the rewarded offers: while clear, offers taken through ShowRewardedVideo grant
    // nothing. Written by every OpenPopup.
    bool isGuidenceComplete = false;
    // The boost the flying ant carries.
    PopupType flyAntBoost = PopupType::GOLD2X;

    void Start() override;

    void OpenPopup(PopupType popupTypeValue, bool isChangeWorld = false);
    void ClosePopup(PopupType popupTypeValue);
    void CloseLastPopup();
    [[nodiscard]] Popup* GetPopupByType(int id) const;
    [[nodiscard]] Popup* GetPopupByType(PopupType type) const {
        return GetPopupByType(static_cast<int>(type));
    }

    // Offers the welcome popup when enough gold was earned while away. Runs on the first frame
    // and again whenever the app is resumed.
    void CheckWelcomeGold();
    // The welcome popup's plain grant (its close button).
    void Welcome();
    void StartView();
    void TriggerWorldGuidence();
    void ActivateButtonInteractable(PopupType popupTypeValue);

    // Flying-ant boost: draw the next one, and grant the current one.
    void RandomBoostPopup();
    void GiveBoost();
    // Chest boost; a tutorial chest grants past the gate.
    void GiveBoostFromChest(PopupType type, bool isGuidence);

    // The level-end popup's grants: the plain one of its close button, and the follow-up of its
    // collect button after the offer was taken. Both load the next food.
    void LevelEndPlainGrant();
    void LevelEndFollowUp();

private:
    void OpenCongrats(Popup& popup, bool isChangeWorld);
    void WireCongratsWorldChange(Popup& popup, bool isChangeWorld);
    void ShowPopup(Popup& popup, PopupType type);
    void SetBottomAreaActive(bool active);

    int welcomeListenerId_ = 0;
    // StartView listeners added for world changes, on the close and the collect button.
    std::array<std::vector<int>, 2> startViewListenerIds_;
};

}  // namespace ac
