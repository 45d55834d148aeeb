#pragma once

namespace ac {

// The remotely tunable values. A plain record: the game data holder keeps one for the whole run,
// and the remote settings component writes every fetched value into that same record, so readers
// take values from it at the moment they need them.
//
// The defaults are the values a run uses until a fetch succeeds (and for the whole run without a
// network). They are tuning, chosen so that the ant eater first turns up once the player has a
// few foods behind them and then about every two minutes.
struct GameSettings {
    bool isShowRewardedAds = true;
    bool isShowInterstitialAds = false;
    bool isShowBannerAds = false;
    int anteater_Spawn_Duration = 120;  // seconds between visits, also the wait for the first
    int anteater_Spawn_Level = 2;       // lowest saved game level at which the ant eater comes
    bool animals_Enabled = false;
    int show_Interstitial_Level = 3;

    [[nodiscard]] bool IsShowRewardedAds() const { return isShowRewardedAds; }
    void SetIsShowRewardedAds(bool v) { isShowRewardedAds = v; }
    [[nodiscard]] bool IsShowInterstitialAds() const { return isShowInterstitialAds; }
    void SetIsShowInterstitialAds(bool v) { isShowInterstitialAds = v; }
    [[nodiscard]] bool IsShowBannerAds() const { return isShowBannerAds; }
    void SetIsShowBannerAds(bool v) { isShowBannerAds = v; }
    [[nodiscard]] int Anteater_Spawn_Duration() const { return anteater_Spawn_Duration; }
    void SetAnteater_Spawn_Duration(int v) { anteater_Spawn_Duration = v; }
    [[nodiscard]] int Anteater_Spawn_Level() const { return anteater_Spawn_Level; }
    void SetAnteater_Spawn_Level(int v) { anteater_Spawn_Level = v; }
    [[nodiscard]] bool Animals_Enabled() const { return animals_Enabled; }
    void SetAnimals_Enabled(bool v) { animals_Enabled = v; }
    [[nodiscard]] int Show_Interstitial_Level() const { return show_Interstitial_Level; }
    void SetShow_Interstitial_Level(int v) { show_Interstitial_Level = v; }

    bool operator==(const GameSettings&) const = default;
};

}  // namespace ac
