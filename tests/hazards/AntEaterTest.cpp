// The ant eater's visits: who it comes for, what it announces, what a trap and a refusal do.
#include <gtest/gtest.h>

#include "HazardFixture.h"
#include "economy/UIController.h"
#include "hazards/ChestController.h"
#include "hazards/TextTyper.h"
#include "platform/Debug.h"
#include "platform/UIWidgets.h"
#include "services/GameSettings.h"
#include "state/GameData.h"

namespace ac::hazardtest {
namespace {

TEST(AntEater, ComesForFourAntsOrMoreAndEatsAQuarterOfThemOnARefusal) {
    struct Case {
        int ants;
        bool comes;
        int announced;
        int eaten;
    } cases[] = {{3, false, 0, 0}, {4, true, 2, 1}, {9, true, 4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ants << " ants");
        MemoryPrefStore prefs;
        TrainedColony(prefs, c.ants);
        GameHarness h(On(prefs));
        ASSERT_EQ(VisitWithin(h, 5), c.comes);
        if (!c.comes) {
            // Every later attempt finds the same roster.
            EXPECT_FALSE(h.StepUntil(Present, 30 * 60));
            continue;
        }
        // The roar fixes the count and writes the warning.
        ASSERT_TRUE(h.StepUntil([] { return Eater().reduceAntCount > 0; }, 3 * 60));
        EXPECT_EQ(Eater().reduceAntCount, c.announced);
        EXPECT_EQ(Eater().AntEaterWarnText->text, "<size=8>AntEater</size>\nwill eat<color=red> " +
                                                      std::to_string(c.announced) +
                                                      " </color>ants!\nuse trap!");
        EXPECT_TRUE(Eater().WarnImage->activeSelf());
        EXPECT_FALSE(Eater().SmileImage->activeSelf());
        EXPECT_TRUE(Eater().AntEaterCanvas->activeSelf());

        ASSERT_TRUE(h.StepUntil(TrapPopupOpen, 90 * 60)) << "every ant comes home";
        ASSERT_TRUE(h.PressButton("TrapCloseButton"));
        EXPECT_TRUE(Eater().anim->IsInState(AntEater::kEatingState));
        EXPECT_EQ(Eater().AntEaterWarnText->text, "<size=8>You Lost</size>\n<size=7><color=red>" +
                                                      std::to_string(c.announced) +
                                                      "</color> ants!");
        EXPECT_TRUE(Eater().SmileImage->activeSelf());
        EXPECT_FALSE(Eater().WarnImage->activeSelf());

        // One marker per eaten ant while it eats; each goes by itself.
        h.StepSeconds(1);
        EXPECT_EQ(Markers(h), c.eaten);
        ASSERT_TRUE(h.StepUntil([] { return !Present(); }, 6 * 60));
        EXPECT_EQ(Markers(h), 0);
        EXPECT_EQ(TC().AntCount(), c.ants - c.eaten);
        EXPECT_EQ(int(TC().AntList.size()), c.ants - c.eaten);
        EXPECT_FALSE(TC().isAntEaterActive);
        EXPECT_FALSE(Eater().AntEaterCanvas->activeSelf());
        EXPECT_EQ(UIController::instance->AntCountText->text, std::to_string(c.ants - c.eaten));
        // The colony works again.
        const float gold = h.prefs().GetFloat("total_gold", 0.f);
        EXPECT_TRUE(
            h.StepUntil([&] { return h.prefs().GetFloat("total_gold", 0.f) > gold; }, 60 * 60));
    }
}

TEST(AntEater, EatsTheLongestServingAntsFirstAndTheyStayLostAfterARestart) {
    MemoryPrefStore prefs;
    TrainedColony(prefs, 9);
    GameHarness h(On(prefs));
    ASSERT_TRUE(VisitWithin(h, 5));
    MoveAnt* first = TC().AntList[0];
    MoveAnt* second = TC().AntList[1];
    MoveAnt* third = TC().AntList[2];
    ASSERT_TRUE(h.StepUntil(TrapPopupOpen, 90 * 60));
    ASSERT_TRUE(h.PressButton("TrapCloseButton"));
    ASSERT_TRUE(h.StepUntil([] { return !Present(); }, 6 * 60));
    ASSERT_EQ(TC().AntList.size(), 7u);
    EXPECT_EQ(std::count(TC().AntList.begin(), TC().AntList.end(), first), 0);
    EXPECT_EQ(std::count(TC().AntList.begin(), TC().AntList.end(), second), 0);
    EXPECT_EQ(TC().AntList.front(), third);

    h.LoadGameScene();
    h.Step(10);  // the saved colony comes back one ant a frame
    EXPECT_EQ(TC().AntList.size(), 7u);
    EXPECT_EQ(TC().AntCount(), 7);
}

TEST(AntEater, NeverComesBelowTheSpawnLevel) {
    MemoryPrefStore prefs;
    TrainedColony(prefs, 6);
    prefs.SetInt("game_level", 1);  // the spawn level is 2
    GameHarness h(On(prefs));
    EXPECT_FALSE(VisitWithin(h, 5));
    EXPECT_FALSE(h.StepUntil(Present, 60 * 60));
}

// A busy screen at the scheduled moment: the next attempt comes 10 seconds later, then every 10
// seconds, until the ant eater arrives; after that visit the full period applies again.
TEST(AntEater, ABusyScreenPostponesTheVisitByTenSecondsAtATime) {
    struct Case {
        const char* name;
        void (*busy)(bool on);
    } cases[] = {
        {"a popup is open",
         [](bool on) {
             if (on)
                 PopupController::instance->OpenPopup(PopupType::GOLD2X);
             else
                 PopupController::instance->CloseLastPopup();
         }},
        {"the right chest waits for its tap",
         [](bool on) { ChestController::Instance->isActiveRightChest = on; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPrefStore prefs;
        TrainedColony(prefs, 5);
        GameHarness h(On(prefs));
        TC().CancelInvokeAntEater(5);
        c.busy(true);
        h.StepSeconds(5);
        h.Step(2);
        EXPECT_FALSE(Present());
        // Busy through the attempts at 15 and 25 s, free from just after 25 s.
        h.StepSeconds(20);
        EXPECT_FALSE(Present());
        c.busy(false);
        h.StepSeconds(9.9);
        EXPECT_FALSE(Present()) << "the attempt at 35 s is the first that can succeed";
        h.StepSeconds(0.2);
        EXPECT_TRUE(Present());
        // A trap ends the visit; the next one comes after the full period.
        TC().SetTrapCount(1);
        Eater().TriggerEndAnimation(true);
        ASSERT_TRUE(h.StepUntil([] { return !Present(); }, 3 * 60));
        EXPECT_EQ(TC().antEaterPeriod(), 120);
        EXPECT_FALSE(h.StepUntil(Present, 30 * 60)) << "no more attempts every 10 seconds";
    }
}

TEST(AntEater, ClosingThePopupWhileAnAntStillWalksKeepsItUntilThatAntIsHome) {
    MemoryPrefStore prefs;
    TrainedColony(prefs, 5);
    GameHarness h(On(prefs));
    h.StepSeconds(20);  // the colony is out at the food
    ASSERT_TRUE(VisitWithin(h, 1));
    // The HUD's use-trap button without a trap opens the popup before every ant is home.
    h.StepSeconds(3.1);
    ASSERT_TRUE(h.PressButton("UseTrapButton"));
    ASSERT_TRUE(TrapPopupOpen());
    ASSERT_FALSE(AllWait());
    ASSERT_TRUE(h.PressButton("TrapCloseButton"));
    EXPECT_EQ(LastPopup(), -1);
    EXPECT_TRUE(Present());
    EXPECT_FALSE(Eater().anim->IsInState(AntEater::kEatingState));
    // The last ant comes home: the popup opens again, and nobody was eaten.
    ASSERT_TRUE(h.StepUntil(TrapPopupOpen, 90 * 60));
    EXPECT_TRUE(AllWait());
    EXPECT_EQ(TC().AntCount(), 5);
}

TEST(AntEater, TheHudUseTrapButtonShowsAfterThreeSecondsAndUsesATrapFromStock) {
    MemoryPrefStore prefs;
    TrainedColony(prefs, 4);
    prefs.SetInt("TrapCount_World_0", 2);
    GameHarness h(On(prefs));
    ASSERT_TRUE(VisitWithin(h, 5));
    EXPECT_EQ(h.QueryButton("ClickerButton"), GameHarness::ButtonState::Inactive);
    h.StepSeconds(2.9);
    EXPECT_EQ(h.QueryButton("UseTrapButton"), GameHarness::ButtonState::Inactive);
    h.StepSeconds(0.2);
    ASSERT_TRUE(h.PressButton("UseTrapButton"));
    EXPECT_EQ(TC().TrapCount(), 1);
    EXPECT_FALSE(TC().isAntEaterActive);
    EXPECT_TRUE(Eater().anim->IsInState(AntEater::kTrapState));
    EXPECT_EQ(h.QueryButton("UseTrapButton"), GameHarness::ButtonState::Inactive);
    EXPECT_TRUE(h.StepUntil([] { return !Present(); }, 3 * 60));
    EXPECT_EQ(TC().AntCount(), 4);
}

TEST(AntEater, TheHudUseTrapButtonWithoutStockOpensTheTrapPopup) {
    MemoryPrefStore prefs;
    TrainedColony(prefs, 4);
    GameHarness h(On(prefs));
    ASSERT_TRUE(VisitWithin(h, 5));
    h.StepSeconds(3.1);
    ASSERT_TRUE(h.PressButton("UseTrapButton"));
    EXPECT_TRUE(TrapPopupOpen());
    EXPECT_TRUE(TC().isAntEaterActive);
    EXPECT_EQ(TC().TrapCount(), 0);
}

// The first visit opens the trap lesson instead of the trap popup; its free trap drives the ant
// eater away and the stock is what it was. The next visit is answered with the popup.
TEST(AntEater, TheFirstVisitOpensTheTrapLessonWhoseFreeTrapDrivesItAway) {
    MemoryPrefStore prefs;
    TrainedColony(prefs, 4);
    prefs.SetInt("complate_guidance_trap", 0);
    GameHarness h(On(prefs));
    const int stock = TC().TrapCount();
    const int level = TC().TrapLevel();
    auto shown = [&h](const char* name) {
        GameObject* g = h.Find(name);
        return g && g->activeInHierarchy();
    };
    auto typed = [] { return TextTyper::instance->isCompleted; };
    ASSERT_TRUE(VisitWithin(h, 5));
    ASSERT_TRUE(h.StepUntil([&] { return shown("GuidanceCanvas"); }, 5 * 60));
    EXPECT_FALSE(shown("ClickerButton"));
    ASSERT_TRUE(h.StepUntil(AllWait, 90 * 60));
    h.StepSeconds(5);
    EXPECT_FALSE(TrapPopupOpen()) << "no trap popup while the lesson shows";
    EXPECT_TRUE(Present()) << "the ant eater waits for the lesson's trap";

    ASSERT_TRUE(h.StepUntil(typed, 5 * 60));
    ASSERT_TRUE(h.PressButton("GuidanceBottomButton"));
    EXPECT_EQ(TC().TrapCount(), stock + 1);
    ASSERT_TRUE(h.StepUntil(typed, 5 * 60));
    ASSERT_TRUE(h.PressButton("GuidanceTrapButton"));
    EXPECT_FALSE(shown("GuidanceCanvas"));
    EXPECT_TRUE(Eater().anim->IsInState(AntEater::kTrapState));
    ASSERT_TRUE(h.StepUntil([] { return !Present(); }, 8 * 60));
    EXPECT_EQ(TC().AntCount(), 4) << "nobody eaten";
    EXPECT_EQ(TC().TrapCount(), stock) << "the free trap is spent at once";
    EXPECT_EQ(TC().TrapLevel(), level) << "a gift is not a purchase";
    EXPECT_EQ(h.prefs().GetInt("complate_guidance_trap", 0), 1);

    ASSERT_TRUE(VisitWithin(h, 5));
    ASSERT_TRUE(h.StepUntil(TrapPopupOpen, 90 * 60)) << "later visits offer the trap popup";
    EXPECT_FALSE(shown("GuidanceCanvas"));
}

// A bad period from the settings must not make the call due every frame.
TEST(AntEater, ANonPositivePeriodKeepsThePreviousOne) {
    for (int bad : {0, -5}) {
        SCOPED_TRACE(bad);
        MemoryPrefStore prefs;
        TrainedColony(prefs, 4);
        GameHarness h(On(prefs));
        TC().CancelInvokeAntEater(20);
        TC().CancelInvokeAntEater(bad);
        EXPECT_EQ(TC().antEaterPeriod(), 20);
        EXPECT_TRUE(Debug::Contains("not positive"));
        h.Step(2);
        EXPECT_FALSE(Present());
        EXPECT_FALSE(h.StepUntil(Present, 19 * 60));
        EXPECT_TRUE(h.StepUntil(Present, 2 * 60));
    }
}

}  // namespace
}  // namespace ac::hazardtest

namespace ac::hazardtest {
namespace {

TEST(AntEater, ANonPositivePeriodFromTheSettingsFallsBackToTheDefault) {
    MemoryPrefStore prefs;
    TrainedColony(prefs, 4);
    GameHarnessOptions o = On(prefs);
    o.framesAfterLoad = 0;  // built and awake, nothing started
    GameHarness h(o);
    GameData::instance->GameSettings()->anteater_Spawn_Duration = 0;
    h.Step(1);
    EXPECT_EQ(TC().antEaterPeriod(), GameSettings{}.anteater_Spawn_Duration);
    EXPECT_FALSE(h.StepUntil(Present, 60 * 60));
}

}  // namespace
}  // namespace ac::hazardtest
