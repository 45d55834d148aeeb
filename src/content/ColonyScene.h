#pragma once

#include "platform/Prefab.h"
#include "platform/Vec3.h"

namespace ac {

class AntEater;
class Bezier;
class BoostController;
class ChestController;
class ClickerController;
class Engine;
class GameObject;
class TargetController;
struct GameSceneRefs;

// Layout of the colony, in world units. The nest exit stands at z = 0 and the food further out at
// positive z (the ants' curve takes its control point's z as it is, so this matters).
namespace ColonyLayout {
inline constexpr Vec3 kStartPosition{0.f, 0.f, 0.f};        // nest exit, where trips begin
inline constexpr Vec3 kFoodPosition{0.f, 0.f, 6.f};         // where the food comes to rest
inline constexpr Vec3 kFoodSpawnPosition{-10.f, 0.f, 6.f};  // 10 units left: 50 steps of 0.2
inline constexpr Vec3 kStartPosition2{0.6f, 0.f, 0.5f};     // delivery point, where gold is paid
inline constexpr Vec3 kEndPosition2{0.6f, 0.f, -0.5f};      // nest entrance
inline constexpr Vec3 kEndPosition{0.f, 0.f, -0.9f};        // inside the nest
inline constexpr Vec3 kAntSpawnPosition{0.f, 0.f, -0.3f};   // a bought worker appears here
inline constexpr Vec3 kBoostedAntSpawnPosition{-5.f, 0.f, 1.5f};
inline constexpr Vec3 kBoostedAntEndPosition{5.f, 0.f, 1.5f};
// The play field's side bounds; ants swing out up to a quarter of their distance.
inline constexpr Vec3 kLeftBound{-3.f, 0.f, 3.f};
inline constexpr Vec3 kRightBound{3.f, 0.f, 3.f};
inline constexpr int kWorldCount = 5;
// The main camera, low behind the nest with a long lens: the food fills the upper middle of the
// screen, the ants on the road read at a glance and the road from the nest up to the food stays
// in view. Only the picture depends on it, never the walk.
inline constexpr Vec3 kCameraPosition{0.f, 5.5f, -9.f};
inline constexpr Vec3 kCameraTarget{0.f, 0.f, 2.9f};
inline constexpr float kCameraFieldOfView = 27.f;
}  // namespace ColonyLayout

// The objects of the game scene that belong to the colony, for the others to wire to.
struct ColonyRefs {
    TargetController* targetController = nullptr;
    Bezier* bezier = nullptr;
    GameObject* antEaterObject = nullptr;
    AntEater* antEater = nullptr;
    GameObject* leftBound = nullptr;
    GameObject* rightBound = nullptr;
    // Built with the HUD, whose rings and tap button they drive.
    BoostController* boostController = nullptr;
    ClickerController* clickerController = nullptr;
    // Built with the hazards.
    ChestController* chestController = nullptr;
};

// Templates of the colony, built in code. Exposed for tests and tools.
namespace ColonyTemplates {
PrefabRef Ant(int worldId);
PrefabRef BoostedAnt();
PrefabRef Stairs();
PrefabRef GoldBurst();
PrefabRef SpeedPowerUp();
PrefabRef StrengthPowerUp();
}  // namespace ColonyTemplates

void BuildColony(Engine& engine, GameSceneRefs& refs);

}  // namespace ac
