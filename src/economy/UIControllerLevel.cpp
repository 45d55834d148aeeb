#include "economy/UIController.h"
#include "economy/World.h"
#include "economy/WorldTable.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefStore.h"
#include "platform/UIWidgets.h"
#include "popups/PopupController.h"
#include "services/EventTrackController.h"
#include "state/SaveKeys.h"

namespace ac {

void UIController::OpenCongrats(bool isChangeWorld) {
    if (PopupController::instance)
        PopupController::instance->OpenPopup(PopupType::CONGRATS, isChangeWorld);
}

void UIController::ShowLevelDone() {
    if (levelProgress)
        levelProgress->SetActive(false);
    if (levelDoneImage)
        levelDoneImage->SetActive(true);
}

void UIController::InitLevelProgress() {
    World* current = GetActiveWorld();
    // The bar's range first, so that the count it is given is not cut to the old range.
    if (levelProgressSlider && current)
        levelProgressSlider->maxValue = static_cast<float>(current->levelCount);
    CheckLevelProgress(false, true);
    if (levelProgressSlider && current)
        levelProgressSlider->maxValue = static_cast<float>(current->levelCount);
    if (levelImage && worldId >= 0 && static_cast<size_t>(worldId) < levelIcons.size()) {
        levelImage->sprite = levelIcons[static_cast<size_t>(worldId)];
        if (auto* globe = WorldButton ? WorldButton->GetComponent<Image>() : nullptr)
            globe->sprite = levelIcons[static_cast<size_t>(worldId)];
    }
    ShowOneGlobe();
}

// The world's globe is shown once: beside the level bar while there is nowhere else to go, as
// the button to the world panel from then on.
void UIController::ShowOneGlobe() {
    if (levelImage)
        levelImage->gameObject().SetActive(!(WorldButton && WorldButton->activeSelf()));
}

void UIController::UpLevelProgress(bool openPopUp) {
    const int eaten = StoredWorldInt(SaveKeys::AteFoodW, worldId, 0) + 1;
    SetStoredWorldInt(SaveKeys::AteFoodW, worldId, eaten);

    // The running level counts only while the newest world is played: the world after the
    // highest completed one. Once the last world is done it stays where it is.
    int highestCompleted = -1;
    for (int w = WorldTable::WorldCount - 1; w >= 0; --w) {
        if (StoredWorldInt(SaveKeys::IsWorldCompleted, w, 0) == 1) {
            highestCompleted = w;
            break;
        }
    }
    const int newest = highestCompleted + 1;
    if (newest < WorldTable::WorldCount && worldId == newest) {
        const int level =
            StoredWorldInt(SaveKeys::AteFoodW, newest, 0) + WorldTable::GameLevelOffset(newest);
        if (level <= WorldTable::GameLevelCap(newest)) {
            if (EventTrackController::instance)
                EventTrackController::instance->TrackLevel(level);
            gameObject().engine().prefs().SetInt(SaveKeys::GameLevel, level);
        }
    }

    CheckLevelProgress(true, openPopUp);
}

void UIController::CheckLevelProgress(bool initPopup, bool openPopUp) {
    World* current = GetActiveWorld();
    if (!current)
        return;
    const int eaten = StoredWorldInt(SaveKeys::AteFoodW, worldId, 0);
    const bool congratulate = initPopup && openPopUp;
    if (StoredWorldInt(SaveKeys::IsWorldCompleted, worldId, 0) == 1)
        ShowFinishedWorld(congratulate);
    else if (eaten < current->levelCount)
        ShowLevelBar(eaten, congratulate, openPopUp);
    else
        FinishWorld();
}

void UIController::ShowLevelBar(int eaten, bool congratulate, bool openPopUp) {
    if (levelDoneImage)
        levelDoneImage->SetActive(false);
    if (levelProgress)
        levelProgress->SetActive(true);
    if (levelProgressSlider)
        levelProgressSlider->SetValue(static_cast<float>(eaten));
    if (congratulate) {
        Debug::Log("CheckLevelProgress openPopUp ", openPopUp);
        OpenCongrats(false);
    }
}

// The last food of the current world is eaten: the world is done, the next one can be bought,
// and the way to the panel shows.
void UIController::FinishWorld() {
    SetStoredWorldInt(SaveKeys::IsWorldCompleted, worldId, 1);
    if (EventTrackController::instance)
        EventTrackController::instance->MapComplateEvent(worldId);
    ShowLevelDone();
    Debug::Log("World completed ", worldId);
    // The start hides the way to the panel until the first world is done; now there is a
    // world to go to, and the player should not need a restart to reach it.
    if (WorldButton)
        WorldButton->SetActive(true);
    ShowOneGlobe();
    const size_t next = static_cast<size_t>(worldId) + 1;
    if (next < worlds.size() && worlds[next]) {
        SetStoredWorldInt(SaveKeys::IsWorldBuyable, static_cast<int>(next), 1);
        worlds[next]->SetAsOpen();
    }
    OpenCongrats(true);
}

// A world finished earlier: its bar stays full, and every world after a finished one stays
// buyable.
void UIController::ShowFinishedWorld(bool congratulate) {
    ShowLevelDone();
    if (congratulate)
        OpenCongrats(false);
    for (size_t i = 0; i < worlds.size(); ++i) {
        const int id = static_cast<int>(i);
        // The last world has no next one to open: no key for a world that does not exist.
        if (StoredWorldInt(SaveKeys::IsWorldCompleted, id, 0) == 1 &&
            id + 1 < WorldTable::WorldCount) {
            SetStoredWorldInt(SaveKeys::IsWorldBuyable, id + 1, 1);
        }
    }
}

}  // namespace ac
