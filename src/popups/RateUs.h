#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Routine.h"
#include "platform/SingleInstance.h"
#include "services/StoreSettings.h"

namespace ac {

class GameObject;
class Image;
class ReviewService;

// The rating prompt: a panel of five stars, asked for around the fifth food once the first
// world is complete.
//
// Flow: the level-end popup's close button and the level-end reward call OpenRateUsPanel when
// "total_ate_food" is 5. With world 0 complete it waits 5 s, then shows the panel as soon as the
// screen is free (no ant eater, popup or tutorial step), testing every 3 s. On the panel each
// RateUsStar calls ActiveStar when the pointer enters it (the stars up to it light up) and
// SelectStar when it is chosen: the panel closes, and the fifth star opens the store page
// (StartManuel). ShowRateUs is the in-app review flow of the platform's review service, with the
// store page as its fallback; no flow of the game starts it.
class RateUs : public SingleInstance<RateUs, InstanceRule::LatestWins> {
public:
    // Latest wins. `Instance` is another name for `instance`.
    static inline RateUs*& Instance = instance;

    static constexpr int kStarCount = 5;
    static constexpr float kFirstWaitSeconds = 5.f;
    static constexpr float kRetrySeconds = 3.f;

    GameObject* rateUsPanel = nullptr;
    // Left to right.
    std::vector<Image*> starImages;
    std::string starDefault;   // sprite of an unlit star
    std::string starSelected;  // sprite of a lit star
    // The review service the flow uses; taken when the flow starts.
    ReviewService* _reviewManager = nullptr;
    // Where the store page's address comes from.
    std::filesystem::path settingsPath = StoreSettings::DefaultPath();

    void OpenRateUsPanel();
    Routine WaitAndActivatePanel(float duration);
    void CloseRateUsPanel();
    // Lights the stars 0 to ind, and unlights the others.
    void ActiveStar(int ind);
    void SelectStar(int starIndex);
    // Opens the store page.
    void StartManuel();
    Routine ShowRateUs();

    [[nodiscard]] bool panelShowing() const;

private:
    void ReviewFailed(int error);
};

}  // namespace ac
