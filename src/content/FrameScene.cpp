#include "content/FrameScene.h"

#include "content/GameSceneRefs.h"
#include "economy/DataControlForOldUsers.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Renderer.h"
#include "platform/SoundSynth.h"
#include "popups/AdController.h"
#include "popups/PopupController.h"
#include "services/AnalyticsLogController.h"
#include "services/EventTrackController.h"
#include "services/InternetChecker.h"
#include "services/InternetConnect.h"
#include "services/NotificationControllerAndroid.h"
#include "services/PushController.h"
#include "services/RemoteSettingsController.h"
#include "state/AudioController.h"
#include "state/GameController.h"
#include "state/GameData.h"
#include "tutorial/GuidanceData.h"
#include "tutorial/GuidanceListController.h"

namespace ac {

namespace {

// The ground plane under the colony: the nest exit stands at z = 0 and the food further out at
// positive z, so the plane reaches from behind the nest to beyond the food.
constexpr Vec3 kGroundPosition{0.f, -0.05f, 6.f};
constexpr Vec3 kGroundSize{12.f, 0.1f, 24.f};

// Shown until the world start-up colours the ground for the current world.
constexpr Color kGroundDefaultColors[kGroundMaterialCount] = {
    Color::FromBytes(139, 105, 66), Color::FromBytes(110, 82, 50), Color::FromBytes(92, 66, 40)};

GameObject& BuildGround(Engine& engine) {
    GameObject& ground = engine.CreateObject("Ground");
    ground.transform().SetPosition(kGroundPosition);
    Renderer& renderer = ground.AddComponent<Renderer>();
    renderer.shape = MeshShape::Box;
    renderer.size = kGroundSize;
    renderer.materials.clear();
    for (const Color& c : kGroundDefaultColors)
        renderer.materials.push_back(Material{c, {}});
    return ground;
}

// The frame and the connectivity check reach the popups' folder only through these calls: the
// offer of the gold earned while away on resume, and the ad layer's rewarded video.
void WireCallsIntoPopups(GameController& game, InternetChecker& checker) {
    game.onResumed = [] {
        if (PopupController::instance)
            PopupController::instance->CheckWelcomeGold();
    };
    checker.isRewardedVideoReady = [] {
        return AdController::instance && AdController::instance->IsRewardedVideoReady();
    };
    checker.loadRewardedVideo = [] {
        if (AdController::instance)
            AdController::instance->LoadRewardedVideo();
    };
}

}  // namespace

void BuildFrame(Engine& engine, GameSceneRefs& refs) {
    FrameRefs& frame = refs.frame;

    // The holder must be its own root object: keeping it across loads keeps its whole tree.
    GameData& gameData = engine.CreateObject("GameData").AddComponent<GameData>();
    // Awake runs once the whole scene is built; until then a holder kept from an earlier scene
    // is still the published one, and this scene's copy will destroy itself.
    frame.gameData = GameData::instance ? GameData::instance : &gameData;

    frame.ground = &BuildGround(engine);
    GameController& gameController =
        engine.CreateObject("GameController").AddComponent<GameController>();
    gameController.ground = frame.ground;
    frame.gameController = &gameController;

    GameObject& audioObject = engine.CreateObject("AudioController");
    AudioController& audio = audioObject.AddComponent<AudioController>();
    audio.audioSource = &audioObject.AddComponent<AudioSource>();
    audio.trapSound = SoundSynth::Trap();
    audio.antEaterRoarSound = SoundSynth::Roar();
    audio.antEaterEatSound = SoundSynth::Eat();
    frame.audioController = &audio;
    frame.audioSource = audio.audioSource;

    frame.guidanceData = &engine.CreateObject("GuidanceData").AddComponent<GuidanceData>();
    // After the flags' holder: it marks the lessons an older save has outgrown.
    engine.CreateObject("DataControlForOldUsers").AddComponent<DataControlForOldUsers>();
    frame.guidanceListController =
        &engine.CreateObject("GuidanceListController").AddComponent<GuidanceListController>();
    frame.eventTrackController =
        &engine.CreateObject("EventTrackController").AddComponent<EventTrackController>();
    // Kept across loads: each must be its own root object.
    engine.CreateObject("AnalyticsLogController").AddComponent<AnalyticsLogController>();
    engine.CreateObject("PushController").AddComponent<PushController>();

    // The scene's default record of remote values: the tuning defaults.
    RemoteSettingsController& remote =
        engine.CreateObject("RemoteSettingsController").AddComponent<RemoteSettingsController>();
    remote.DefauldGameSettings = std::make_shared<GameSettings>();
    engine.CreateObject("NotificationControllerAndroid")
        .AddComponent<NotificationControllerAndroid>();
    GameObject& internet = engine.CreateObject("InternetChecker");
    InternetChecker& checker = internet.AddComponent<InternetChecker>();
    internet.AddComponent<InternetConnect>();
    WireCallsIntoPopups(gameController, checker);
}

}  // namespace ac
