#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "boosts/BoostController.h"
#include "boosts/ClearText.h"
#include "boosts/SettingPanelController.h"
#include "colony/MoveAnt.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/PrefKey.h"
#include "platform/RectTransform.h"
#include "popups/PopupFixture.h"

namespace ac::testing {
namespace {

class HudExtrasTest : public PopupSceneTest {
protected:
    UIController& ui() { return *UIController::instance; }
    // A finger on the middle of the object's rectangle, handled in the next frame's input phase.
    void Touch(GameObject& g) {
        const Rect r = g.GetComponent<RectTransform>()->canvasRect();
        h().engine().GetSystem<UIEventSystem>().QueueClick(r.center());
    }
    Vec2 FlyAntAt() { return ui().flyAntRect->GetComponent<RectTransform>()->anchoredPosition; }
    // Frames until the flying ant leaves its start, at most maxSeconds.
    double SecondsUntilTheFlyAntSetsOff(double maxSeconds) {
        const Vec2 start = ui().flyAntPoints.front();
        int frames = 0;
        h().StepUntil(
            [&] {
                ++frames;
                return !(FlyAntAt() == start);
            },
            static_cast<int>(maxSeconds * 60));
        return frames / 60.0;
    }
};

TEST_F(HudExtrasTest, AGreyButtonShakesTenEachWayAndBackAndASecondTouchIsIgnored) {
    Boot();
    GameObject& speed = ui().SpeedButton->gameObject();
    ASSERT_FALSE(ui().SpeedButton->interactable);  // nothing to pay with yet
    RectTransform& rect = *speed.GetComponent<RectTransform>();
    const float startX = rect.anchoredPosition.x;
    Touch(speed);
    float lowest = startX, highest = startX;
    int lastMove = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        if (frame == 4)
            Touch(speed);  // during the shake
        const float before = rect.anchoredPosition.x;
        h().Step();
        lowest = std::min(lowest, rect.anchoredPosition.x);
        highest = std::max(highest, rect.anchoredPosition.x);
        if (rect.anchoredPosition.x != before)
            lastMove = frame;
    }
    EXPECT_FLOAT_EQ(lowest, startX - 10.f);
    EXPECT_FLOAT_EQ(highest, startX + 10.f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, startX);
    // About 0.2 seconds, and the second touch did not start another shake.
    EXPECT_LE(lastMove, 16);
    EXPECT_GE(lastMove, 12);
}

TEST_F(HudExtrasTest, AButtonThatCanBePressedDoesNotShake) {
    Boot();
    SetGold(1000.f);
    h().Step();
    ASSERT_TRUE(ui().SpeedButton->interactable);
    RectTransform& rect = *ui().SpeedButton->gameObject().GetComponent<RectTransform>();
    const Vec2 start = rect.anchoredPosition;
    ui().CheckButtonClickPassive(&ui().SpeedButton->gameObject());
    h().StepSeconds(0.1);
    EXPECT_EQ(rect.anchoredPosition, start);
    EXPECT_FALSE(ui().shakePassiveButtonRoutine);
}

TEST_F(HudExtrasTest, GoldParticlesCountSpeedStrengthWorkerTrap) {
    Boot();
    struct Case {
        int index;
        Animator* pressed;
    };
    const Case cases[] = {{0, ui().AnimSpeedButton},
                          {1, ui().AnimStregthButton},
                          {2, ui().AnimWorkerButton},
                          {3, ui().AnimTrapButton}};
    for (const Case& c : cases) {
        h().StepSeconds(0.5);  // any earlier press has played out
        ui().PlayGoldParticle(c.index);
        h().Step();
        for (const Case& other : cases) {
            EXPECT_EQ(other.pressed->IsInState("Pressed"), other.index == c.index)
                << "PlayGoldParticle(" << c.index << ") and button " << other.index;
            EXPECT_EQ(ui().goldParticleForButton[size_t(other.index)]->isPlaying(),
                      other.index == c.index)
                << "PlayGoldParticle(" << c.index << ") and burst " << other.index;
        }
    }
}

TEST_F(HudExtrasTest, BuyingAnUpgradeBurstsGoldOnItsButton) {
    Boot();
    SetGold(1000.f);
    h().Step();
    ASSERT_TRUE(h().PressButton("StregthButton"));
    EXPECT_TRUE(ui().goldParticleForButton[1]->isPlaying());
    EXPECT_FALSE(ui().goldParticleForButton[0]->isPlaying());
}

TEST_F(HudExtrasTest, TheGoldGainTextRisesWithABurstByTheCounter) {
    Boot();
    ui().ShowGoldGainAnimateText("+1.50K <sprite=0>");
    h().Step();
    EXPECT_EQ(ui().goldGainAnimateText->text, "+1.50K <sprite=0>");
    EXPECT_TRUE(ui().goldGainAnimateTextAnim->IsInState("goldGainUp"));
    EXPECT_TRUE(ui().goldParticleForTop->isPlaying());
    h().StepSeconds(2);
    EXPECT_FALSE(ui().goldGainAnimateTextAnim->IsInState("goldGainUp"));
}

TEST_F(HudExtrasTest, TheFlyingAntSetsOffAfterAWaitThatDependsOnTheWorld) {
    struct Case {
        int world;
        int earliest, latest;
    };
    for (const Case c : {Case{1, 40, 59}, Case{3, 60, 79}}) {
        for (uint64_t seed : {1u, 2u, 3u}) {
            harness.reset();
            prefs.SetInt(SaveKeys::LastLoadedWorld, c.world);
            prefs.SetInt(PrefKey(SaveKeys::IsWorldBuy, c.world).view(), 1);
            ads.loaded = true;
            GameHarnessOptions options;
            options.prefs = &prefs;
            options.services.ads = &ads;
            options.seed = seed;
            harness = std::make_unique<GameHarness>(options);
            const double waited = SecondsUntilTheFlyAntSetsOff(100);
            EXPECT_GE(waited, c.earliest) << "world " << c.world << " seed " << seed;
            EXPECT_LE(waited, c.latest + 1) << "world " << c.world << " seed " << seed;
        }
    }
}

TEST_F(HudExtrasTest, TheFlyingAntWaitsForAnOfferThatCanBeGranted) {
    Boot({}, /*adLoaded=*/false);
    EXPECT_GE(SecondsUntilTheFlyAntSetsOff(100), 100);
    ads.loaded = true;
    EXPECT_LE(SecondsUntilTheFlyAntSetsOff(100), 80);
}

TEST_F(HudExtrasTest, PressingTheFlyingAntGrantsItsBoostAndSendsItBackToTheStart) {
    Boot();
    popups().OpenPopup(PopupType::WELCOME);  // sets the gate of rewarded offers
    popups().ClosePopup(PopupType::WELCOME);
    SecondsUntilTheFlyAntSetsOff(100);
    h().StepSeconds(2);
    ASSERT_FALSE(FlyAntAt() == ui().flyAntPoints.front());
    const PopupType carried = popups().flyAntBoost;
    const std::string icon = ui().flyAntBoostImage->sprite;
    EXPECT_EQ(icon, ui().flyAntBoostIcons[carried == PopupType::GOLD2X    ? 0
                                          : carried == PopupType::SPEED2X ? 1
                                                                          : 2]);
    const int antsBefore = h().CountLive<MoveAnt>();
    ASSERT_TRUE(h().PressButton("FlyAnt"));
    if (carried == PopupType::GOLD2X)
        EXPECT_TRUE(BoostController::instance->goldBoostIsActive);
    else if (carried == PopupType::SPEED2X)
        EXPECT_TRUE(BoostController::instance->speedBoostIsActive);
    else
        EXPECT_TRUE(h().StepUntil([&] { return h().CountLive<MoveAnt>() > antsBefore; }, 10));
    h().Step();
    EXPECT_EQ(FlyAntAt(), ui().flyAntPoints.front());
    EXPECT_FALSE(ui().WaitCanvas->activeSelf());
}

TEST_F(HudExtrasTest, TheWaitOverlayNeverStaysMoreThanTwelveSeconds) {
    Boot();
    GameObject* wait = ui().WaitCanvas;
    ui().ActivateWaitCanvas();
    h().StepSeconds(11.9);
    EXPECT_TRUE(wait->activeSelf());
    h().StepSeconds(0.2);
    EXPECT_FALSE(wait->activeSelf());

    // Hidden in time, its watchdog goes with it and does not cut a later overlay short.
    ui().ActivateWaitCanvas();
    h().StepSeconds(1);
    ui().DeactivateWaitCanvas();
    h().StepSeconds(4);
    ui().ActivateWaitCanvas();
    h().StepSeconds(11.5);
    EXPECT_TRUE(wait->activeSelf());
    h().StepSeconds(0.6);
    EXPECT_FALSE(wait->activeSelf());
}

TEST_F(HudExtrasTest, ANoticeHidesThreeSecondsLater) {
    Boot();
    GameObject& notice = h().engine().CreateObject("TestNotice");
    ui().WaitAndDisableObjectTrigger(&notice);
    h().StepSeconds(2.9);
    EXPECT_TRUE(notice.activeSelf());
    h().StepSeconds(0.2);
    EXPECT_FALSE(notice.activeSelf());
}

TEST_F(HudExtrasTest, TheSettingsPanelOpensSwitchesTheSoundAndCloses) {
    Boot();
    SettingPanelController& settings = *SettingPanelController::instance;
    ASSERT_FALSE(settings.IsOpen());
    ASSERT_TRUE(h().PressButton("SettingsButton"));
    EXPECT_TRUE(settings.IsOpen());
    EXPECT_EQ(LabelText("SoundButtonLabel"), "SOUND: ON");

    AudioSource& source = h().engine().CreateObject("TestSpeaker").AddComponent<AudioSource>();
    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(100, 0.5f);
    ASSERT_TRUE(h().PressButton("SoundButton"));
    EXPECT_EQ(LabelText("SoundButtonLabel"), "SOUND: OFF");
    const size_t played = h().backend().sounds().size();
    source.PlayOneShot(clip);
    EXPECT_EQ(h().backend().sounds().size(), played);
    ASSERT_TRUE(h().PressButton("SoundButton"));
    source.PlayOneShot(clip);
    EXPECT_EQ(h().backend().sounds().size(), played + 1);

    ASSERT_TRUE(h().PressButton("SettingPanelCloseButton"));
    EXPECT_FALSE(settings.IsOpen());
}

TEST_F(HudExtrasTest, ClearTextEmptiesItsLabel) {
    Boot();
    GameObject& g = h().engine().CreateObject("TestNote");
    Label& label = g.AddComponent<Label>();
    label.text = "Trap ready";
    ClearText& clear = g.AddComponent<ClearText>();
    h().Step();
    clear.Clear();
    EXPECT_EQ(label.text, "");
}

}  // namespace
}  // namespace ac::testing
