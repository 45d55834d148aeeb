/*
 * Tests the world panel: buying and entering worlds, the gold that owned worlds earn while the
 * player is elsewhere, and the sliding panel that pauses the game. Each test seeds world progress
 * in the store, boots the scene and acts through buttons or the UI controller. Entering a world
 * first saves its id as the last loaded world and then reloads the scene, so tests check the store
 * right after the press and wait for the reload before reading the new scene. References into the
 * old scene must not be carried across that wait.
 */
#include <gtest/gtest.h>

#include "app/TransitionController.h"
#include "economy/EconomyFixture.h"
#include "economy/MathHelper.h"
#include "economy/World.h"
#include "economy/WorldTable.h"
#include "platform/Audio.h"
#include "platform/PrefKey.h"
#include "platform/RectTransform.h"
#include "platform/Renderer.h"
#include "state/GameController.h"
#include "tutorial/GuidanceController.h"

namespace ac::testing {
namespace {

// Builds the key from prefix and world number, as in "is_world_buy_1". The temporary PrefKey lives
// until the end of the statement, so its view stays valid during the call.
void SetWorld(PrefStore& p, std::string_view prefix, int world, int value) {
    p.SetInt(PrefKey(prefix, world).view(), value);
}

// World 0 done and world 1 open for buying, as after the first world's last food.
void FirstWorldDone(PrefStore& p) {
    SetWorld(p, SaveKeys::IsWorldCompleted, 0, 1);
    // Three foods complete world 0.
    SetWorld(p, SaveKeys::AteFoodW, 0, 3);
    SetWorld(p, SaveKeys::IsWorldBuyable, 1, 1);
}

// Playing world 1 with world 2 open for buying.
void PlayingWorldOneWithTwoBuyable(PrefStore& p) {
    FirstWorldDone(p);
    // IsWorldBuy marks a world as owned, IsWorldBuyable only as open for buying. Here world 1 is
    // owned and world 2 is merely open.
    SetWorld(p, SaveKeys::IsWorldBuy, 1, 1);
    SetWorld(p, SaveKeys::IsWorldCompleted, 1, 1);
    SetWorld(p, SaveKeys::AteFoodW, 1, 5);
    SetWorld(p, SaveKeys::IsWorldBuyable, 2, 1);
    // Selects the world the scene starts in; without this key the game starts in world 0.
    p.SetInt(SaveKeys::LastLoadedWorld, 1);
}

class WorldPanelTest : public EconomySceneTest {
protected:
    // Steps until the game scene has been reloaded (a new HUD is published); false if it never was.
    bool StepUntilReloaded(int maxFrames = 240) {
        int loads = 0;
        const int id = h().engine().scenes().AddSceneLoadedListener([&loads](int) { ++loads; });
        const bool reloaded = h().StepUntil([&] { return loads > 0; }, maxFrames);
        // The listener holds a reference to the local counter, so it must be removed before this
        // function returns, also when the wait ran out.
        h().engine().scenes().RemoveSceneLoadedListener(id);
        h().Step();  // the new scene's components start
        return reloaded;
    }
    // 0 when the panel is fully open, minus one canvas width when it is closed.
    float PanelX() { return ui().worldPanel->GetComponent<RectTransform>()->anchoredPosition.x; }
    Color GroundSoil() {
        return GameController::Instance->ground->GetComponent<Renderer>()->materials[0].color;
    }
};

TEST_F(WorldPanelTest, FreeWorldCostsNothingAndReloadsIntoItsOwnColonyAndGround) {
    Boot([](PrefStore& p) {
        FirstWorldDone(p);
        p.SetFloat(SaveKeys::TotalGold, 100.f);
        SetWorld(p, SaveKeys::AntCountWorld, 0, 5);
    });
    // Gives the five saved ants time to appear before they are counted.
    h().StepSeconds(3);
    ASSERT_EQ(colony().AntList.size(), 5u);
    EXPECT_EQ(LabelText("World1BuyButtonText"), "FREE");
    EXPECT_TRUE(IsShown("World1UnlockArea"));
    EXPECT_TRUE(IsShown("World0Mark"));
    ASSERT_EQ(State("World1BuyButton"), GameHarness::ButtonState::Ready);

    ASSERT_TRUE(h().PressButton("World1BuyButton"));
    // World 1 is free, so owning it must leave the gold at 100.
    EXPECT_FLOAT_EQ(Gold(), 100.f);
    EXPECT_EQ(prefs.GetInt("is_world_buy_1", 0), 1);
    EXPECT_EQ(prefs.GetInt(SaveKeys::LastLoadedWorld, 0), 1);
    // Leaving for another world also stores the quit time.
    EXPECT_TRUE(prefs.HasKey(SaveKeys::QuitTime));

    ASSERT_TRUE(StepUntilReloaded());
    h().StepSeconds(3);
    EXPECT_EQ(ui().worldId, 1);
    EXPECT_EQ(colony().CurrentWorldId(), 1);
    EXPECT_EQ(colony().AntList.size(), 1u);  // world 1's own colony, not world 0's five ants
    EXPECT_EQ(GroundSoil(), WorldTable::Entries[1].groundColors[0]);
    EXPECT_TRUE(IsShown("Decoration1"));
    EXPECT_FALSE(IsShown("Decoration0"));
    EXPECT_TRUE(IsShown("World1Mark"));
    EXPECT_FALSE(IsShown("World1BuyButton"));
    // World 0 is now elsewhere and earns 5 a minute per ant.
    EXPECT_EQ(LabelText("World0GainText"), "<sprite=0>25/min");
    // World 0 keeps its five ants: 5 x 5 = 25 gold a minute, and no other world adds to the total.
    EXPECT_FLOAT_EQ(gold().passiveGold, 25.f);
}

TEST_F(WorldPanelTest, BuyButtonFollowsEveryChangeOfTheGold) {
    const float price = MathHelper::GetWorldOpenPrice(2);
    Boot(PlayingWorldOneWithTwoBuyable);
    // One gold short of the price that the label shows as 7.50K.
    gold().SetTotalGold(price - 1.f);
    EXPECT_EQ(LabelText("World2BuyButtonText"), "7.50K<sprite=0>");
    EXPECT_EQ(State("World2BuyButton"), GameHarness::ButtonState::NotInteractable);

    gold().IncreaseGold(1.f);  // the gain that reaches the price
    EXPECT_EQ(State("World2BuyButton"), GameHarness::ButtonState::Ready);

    // The gold stands exactly at the world's price here, so whatever the worker costs takes it
    // below.
    ASSERT_EQ(State("WorkerButton"), GameHarness::ButtonState::Ready);
    ASSERT_TRUE(h().PressButton("WorkerButton"));  // a purchase takes the gold below the price
    ASSERT_LT(Gold(), price);
    EXPECT_EQ(State("World2BuyButton"), GameHarness::ButtonState::NotInteractable);
}

TEST_F(WorldPanelTest, PurchaseChecksThePriceAtThePress) {
    const float price = MathHelper::GetWorldOpenPrice(2);
    Boot(PlayingWorldOneWithTwoBuyable);
    gold().SetTotalGold(price - 1.f);
    // A button left pressable by a stale state still buys nothing.
    ui().worlds[2]->worldBuyButton->interactable = true;
    ASSERT_TRUE(h().PressButton("World2BuyButton"));
    EXPECT_FLOAT_EQ(Gold(), price - 1.f);
    EXPECT_EQ(prefs.GetInt("is_world_buy_2", 0), 0);
    // Still 1, so the refused press neither sold world 2 nor moved the player there.
    EXPECT_EQ(prefs.GetInt(SaveKeys::LastLoadedWorld, 0), 1);

    gold().IncreaseGold(1.f);
    ASSERT_TRUE(h().PressButton("World2BuyButton"));
    // The gold was exactly the price, so the full charge leaves nothing.
    EXPECT_FLOAT_EQ(Gold(), 0.f);
    EXPECT_EQ(prefs.GetInt("is_world_buy_2", 0), 1);
    ASSERT_TRUE(StepUntilReloaded());
    EXPECT_EQ(ui().worldId, 2);
}

TEST_F(WorldPanelTest, OwnedWorldsElsewhereEarnTheirGoldPerMinute) {
    Boot([](PrefStore& p) {
        PlayingWorldOneWithTwoBuyable(p);
        SetWorld(p, SaveKeys::IsWorldBuy, 2, 1);
        SetWorld(p, SaveKeys::AntCountWorld, 0, 10);
        SetWorld(p, SaveKeys::AntCountWorld, 1, 4);
        // The player is in world 2, which leaves worlds 0 and 1 as the ones that earn passively.
        p.SetInt(SaveKeys::LastLoadedWorld, 2);
    });
    // 5 x 10 + 15 x 4 = 110 a minute. World 2 is being played, so it adds nothing and shows no
    // gain text.
    EXPECT_FLOAT_EQ(gold().passiveGold, 5.f * 10 + 15.f * 4);
    EXPECT_EQ(LabelText("World0GainText"), "<sprite=0>50/min");
    EXPECT_EQ(LabelText("World1GainText"), "<sprite=0>60/min");
    EXPECT_FALSE(IsShown("World2GainText"));
    EXPECT_TRUE(IsShown("World2Mark"));
    // The owned entries are pressable and move the player; the locked ones are not.
    EXPECT_EQ(State("World0"), GameHarness::ButtonState::Ready);
    EXPECT_EQ(State("World3"), GameHarness::ButtonState::NotInteractable);
    EXPECT_TRUE(IsShown("World3Lock"));
    EXPECT_FALSE(IsShown("World0Lock"));
    ASSERT_TRUE(h().PressButton("World0"));
    // World 0 is the expected value, so the default is -1: a missing key must not pass for it.
    EXPECT_EQ(prefs.GetInt(SaveKeys::LastLoadedWorld, -1), 0);
    ASSERT_TRUE(StepUntilReloaded());
    EXPECT_EQ(ui().worldId, 0);
}

TEST_F(WorldPanelTest, LoadingTheCurrentOrAnUnownedWorldDoesNothing) {
    Boot([](PrefStore& p) { FirstWorldDone(p); });
    struct Case {
        int id;
        const char* why;
    };
    for (const Case& c :
         {Case{0, "the current world"}, Case{1, "buyable, not owned"}, Case{3, "locked"}}) {
        SCOPED_TRACE(c.why);
        ui().LoadWorld(c.id);
        // The seeded save never sets this key, so its absence proves that LoadWorld stored
        // nothing.
        EXPECT_FALSE(prefs.HasKey(SaveKeys::LastLoadedWorld));
        // Waits 60 frames for a reload that must not come, then checks that no transition covers
        // the screen either.
        EXPECT_FALSE(StepUntilReloaded(60));
        EXPECT_FALSE(TransitionController::Instance->IsCovering());
    }
}

TEST_F(WorldPanelTest, PanelSlidesInPausesTheGameAndIgnoresASecondToggle) {
    Boot([](PrefStore& p) { FirstWorldDone(p); });
    const float closedX = -RectTransform::kCanvasWidth;
    EXPECT_FLOAT_EQ(PanelX(), closedX);
    ASSERT_TRUE(IsShown("WorldButton"));

    ASSERT_TRUE(h().PressButton("WorldButton"));
    h().Step();
    EXPECT_TRUE(ui().IsWorldPanelMoving());
    const float midway = PanelX();
    // After a single frame the panel must be strictly between its two ends, which shows that it
    // slides and does not jump.
    EXPECT_GT(midway, closedX);
    EXPECT_LT(midway, 0.f);
    ui().ToggleWorldPanel();  // ignored while sliding
    // Half a second is enough for the slide to finish. Had the second toggle counted, the panel
    // would not end up open at 0.
    h().StepSeconds(0.5);
    EXPECT_TRUE(ui().IsWorldPanelOpen());
    EXPECT_FALSE(ui().IsWorldPanelMoving());
    EXPECT_FLOAT_EQ(PanelX(), 0.f);
    EXPECT_FLOAT_EQ(h().engine().clock().timeScale, 0.f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.f);

    // Closing lets the game run as the slide starts, not once it ends.
    ASSERT_TRUE(h().PressButton("WorldPanelCloseButton"));
    // Checked before any further frame is stepped: time and sound are back at once, while the
    // panel still counts as open.
    EXPECT_FLOAT_EQ(h().engine().clock().timeScale, 1.f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
    EXPECT_TRUE(ui().IsWorldPanelOpen());
    // closedX is negative, so this means the panel has covered less than a tenth of its way out.
    EXPECT_GT(PanelX(), closedX * 0.1f);
    h().StepSeconds(0.5);
    EXPECT_FALSE(ui().IsWorldPanelOpen());
    EXPECT_FLOAT_EQ(PanelX(), closedX);
}

TEST_F(WorldPanelTest, TheOpenPanelTakesTheClicksOnItsCloseButton) {
    Boot([](PrefStore& p) { FirstWorldDone(p); });
    ui().ToggleWorldPanel();
    h().StepSeconds(0.5);
    const Vec2 point =
        ui().worldPanelCloseButton->GetComponent<RectTransform>()->canvasRect().center();
    GameObject* hit = h().engine().GetSystem<UIEventSystem>().HitTest(point);
    // The topmost hit may be a child of the button, so the search climbs the parents to the
    // nearest Button. It ends in null, and fails the test, if there is none.
    while (hit && !hit->GetComponent<Button>())
        hit = hit->transform().parent() ? &hit->transform().parent()->gameObject() : nullptr;
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "WorldPanelCloseButton");
}

TEST_F(WorldPanelTest, AWorldPanelLessonKeepsTheGameRunning) {
    Boot([](PrefStore& p) { FirstWorldDone(p); });
    ASSERT_NE(GuidanceController::instance, nullptr);
    // Set before the panel opens. Without it the same slide ends with time scale and volume at 0,
    // as the sliding test shows.
    GuidanceController::instance->isWorldGuidenceActive = true;
    ui().ToggleWorldPanel();
    h().StepSeconds(0.5);
    EXPECT_TRUE(ui().IsWorldPanelOpen());
    EXPECT_FLOAT_EQ(h().engine().clock().timeScale, 1.f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
}

TEST_F(WorldPanelTest, TheLastWorldDoneOpensNoWorldBeyondIt) {
    Boot([](PrefStore& p) {
        // Every world is owned, open and completed, and the player is in world 4, the last one.
        // Completing it must not write a key for a world 5.
        for (int w = 0; w < WorldTable::WorldCount; ++w) {
            SetWorld(p, SaveKeys::IsWorldBuy, w, 1);
            SetWorld(p, SaveKeys::IsWorldBuyable, w, 1);
            SetWorld(p, SaveKeys::IsWorldCompleted, w, 1);
        }
        p.SetInt(SaveKeys::LastLoadedWorld, 4);
    });
    EXPECT_TRUE(IsShown("LevelDoneImage"));
    EXPECT_FALSE(prefs.HasKey("is_world_buyable_5"));
}

TEST_F(WorldPanelTest, WorldButtonWaitsForTheFirstWorld) {
    Boot();
    EXPECT_FALSE(IsShown("WorldButton"));
    // Starts at 1 because world 0 is playable from the beginning. A locked world shows its lock
    // and hides its name.
    for (int id = 1; id < WorldTable::WorldCount; ++id) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(IsShown("World" + std::to_string(id) + "Lock"));
        EXPECT_FALSE(IsShown("World" + std::to_string(id) + "Name"));
    }
}

}  // namespace
}  // namespace ac::testing
