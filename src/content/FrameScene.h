#pragma once

#include <cstddef>

namespace ac {

class Engine;
class GameObject;
struct GameSceneRefs;
class GameController;
class GameData;
class AudioController;
class AudioSource;
class GuidanceData;
class GuidanceListController;
class EventTrackController;

// Start order of the game scene's controllers (Component::executionOrder, lower starts first;
// equal orders start in creation order). UIController must read the current world before
// TargetController loads that world's food, so their builders set these.
inline constexpr int kUIControllerOrder = -100;
inline constexpr int kTargetControllerOrder = -50;

// The ground plane has this many materials; every world's list of ground colours must not be
// longer. Material 0 is the soil the colony walks on, 1 the border strips, 2 the nest area.
inline constexpr std::size_t kGroundMaterialCount = 3;

// The frame controllers of the game scene, for the builders that come after.
struct FrameRefs {
    GameController* gameController = nullptr;
    GameObject* ground = nullptr;
    // The holder that is live after this scene's load: on a reload it is the one kept from the
    // earlier scene, not the copy this scene brings (which destroys itself).
    GameData* gameData = nullptr;
    AudioController* audioController = nullptr;
    AudioSource* audioSource = nullptr;
    GuidanceData* guidanceData = nullptr;
    GuidanceListController* guidanceListController = nullptr;
    EventTrackController* eventTrackController = nullptr;
};

void BuildFrame(Engine& engine, GameSceneRefs& refs);

}  // namespace ac
