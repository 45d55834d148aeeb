#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/FrameScene.h"
#include "platform/Component.h"
#include "services/EventTrackController.h"
#include "services/GameSettings.h"
#include "state/AudioController.h"
#include "state/GameController.h"
#include "state/GameData.h"
#include "support/GameHarness.h"
#include "tutorial/GuidanceData.h"
#include "tutorial/GuidanceListController.h"

namespace ac {
namespace {

TEST(FrameSceneReload, AWorldReloadKeepsOneGameDataAndTheNewSceneBringsItsDefaultsAgain) {
    GameHarness h;
    ASSERT_NE(GameData::instance, nullptr);
    GameData* holder = GameData::instance;
    const LifeToken holderLife = holder->life();
    // A fetched value arrives before the switch.
    std::shared_ptr<GameSettings> record = holder->GameSettings();
    record->anteater_Spawn_Duration = 7;

    for (int reload = 1; reload <= 2; ++reload) {
        SCOPED_TRACE(reload);
        h.LoadGameScene();
        EXPECT_TRUE(holderLife->alive);
        EXPECT_EQ(GameData::instance, holder);
        EXPECT_EQ(h.CountLive<GameData>(), 1);
        // The new scene's remote settings put its own default record in place and fetch anew,
        // so the values fall back to the defaults until that fetch succeeds.
        EXPECT_NE(GameData::instance->GameSettings(), record);
        EXPECT_EQ(*GameData::instance->GameSettings(), GameSettings{});
        record = GameData::instance->GameSettings();
        record->anteater_Spawn_Duration = 7;
    }
}

TEST(FrameSceneReload, SceneControllersAreCreatedAnewAndPublishTheNewOnes) {
    GameHarness h;
    const LifeToken oldGame = GameController::Instance->life();
    const LifeToken oldAudio = AudioController::instance->life();
    const LifeToken oldGuidance = GuidanceData::Instance->life();
    const LifeToken oldList = GuidanceListController::Instance->life();
    const LifeToken oldEvents = EventTrackController::instance->life();

    h.LoadGameScene();

    const struct {
        const char* name;
        const LifeToken& old;
        Component* now;
    } rows[] = {
        {"GameController", oldGame, GameController::Instance},
        {"AudioController", oldAudio, AudioController::instance},
        {"GuidanceData", oldGuidance, GuidanceData::Instance},
        // First live wins: the old one died with its scene, so the new one takes the reference.
        {"GuidanceListController", oldList, GuidanceListController::Instance},
        {"EventTrackController", oldEvents, EventTrackController::instance},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(row.old->alive);
        ASSERT_NE(row.now, nullptr);
        EXPECT_TRUE(row.now->life()->alive);
    }
    EXPECT_EQ(h.CountLive<GameController>(), 1);
    EXPECT_EQ(h.CountLive<GuidanceListController>(), 1);
}

TEST(FrameSceneReload, BothSpellingsOfTheEventTrackerReferenceAgree) {
    GameHarness h;
    EXPECT_NE(EventTrackController::instance, nullptr);
    EXPECT_EQ(EventTrackController::Instance, EventTrackController::instance);
}

// A second component of each rule, created while the first is live.
TEST(FrameInstances, EachRuleDecidesWhoHoldsTheReference) {
    GameHarness h;
    Engine& e = h.engine();

    GameController* firstGame = GameController::Instance;
    auto& secondGame = e.CreateObject("GameController2").AddComponent<GameController>();
    EXPECT_EQ(GameController::Instance, &secondGame) << "latest wins";
    EXPECT_NE(firstGame, &secondGame);

    GuidanceListController* firstList = GuidanceListController::Instance;
    auto& secondList =
        e.CreateObject("GuidanceListController2").AddComponent<GuidanceListController>();
    EXPECT_EQ(GuidanceListController::Instance, firstList) << "first live wins";

    GameData* firstData = GameData::instance;
    GameObject& copy = e.CreateObject("GameData2");
    copy.AddComponent<GameData>();
    EXPECT_EQ(GameData::instance, firstData) << "persistent: the first stays";
    const LifeToken copyLife = copy.life();
    h.Step();
    EXPECT_FALSE(copyLife->alive) << "persistent: the copy's object is destroyed";
    EXPECT_EQ(h.CountLive<GameData>(), 1);

    // When the holder of a first-live-wins reference dies, nobody holds it until a new one comes.
    e.Destroy(firstList->gameObject());
    h.Step();
    EXPECT_EQ(GuidanceListController::Instance, nullptr);
    (void)secondList;
}

// Components that note the order in which they start.
std::vector<std::string>* g_startLog = nullptr;
class StartProbe : public Component {
public:
    explicit StartProbe(std::string n) : name(std::move(n)) {}
    void Start() override { g_startLog->push_back(name); }
    std::string name;
};

TEST(FrameInstances, UIControllerOrderStartsBeforeTargetControllerOrder) {
    std::vector<std::string> log;
    g_startLog = &log;
    GameHarnessOptions o;
    o.loadGameScene = false;
    GameHarness h(o);
    Engine& e = h.engine();
    // Created in the wrong order on purpose, with a plain component in between.
    e.CreateObject("target").AddComponent<StartProbe>("target").executionOrder =
        kTargetControllerOrder;
    e.CreateObject("plain").AddComponent<StartProbe>("plain");
    e.CreateObject("ui").AddComponent<StartProbe>("ui").executionOrder = kUIControllerOrder;
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"ui", "target", "plain"}));
    g_startLog = nullptr;
}

}  // namespace
}  // namespace ac
