#pragma once

#include "platform/Prefab.h"
#include "platform/Vec3.h"

namespace ac {

class Engine;
struct GameSceneRefs;

// Layout of the hazards and rewards, in world units and canvas units.
namespace HazardLayout {
// The ant eater stands right of the nest, snout toward it; it walks in from off the screen.
inline constexpr Vec3 kAntEaterPosition{1.7f, 0.f, 1.7f};
inline constexpr Vec3 kAntEaterEntry{6.5f, 0.f, 1.7f};
// Chests rest off the screen at the sides and are carried in to stand beside the road.
inline constexpr Vec3 kLeftChestRest{-5.2f, 0.f, 3.2f};
inline constexpr Vec3 kLeftChestStand{-2.1f, 0.f, 3.2f};
inline constexpr Vec3 kRightChestRest{5.2f, 0.f, 4.2f};
inline constexpr Vec3 kRightChestStand{2.1f, 0.f, 4.2f};
inline constexpr float kChestCarrySeconds = 2.f;
}  // namespace HazardLayout

// Templates of the hazards, built in code. Exposed for tests and tools.
namespace HazardTemplates {
// The marker that rises from the ant counter for each eaten ant and then removes itself.
PrefabRef LostAntMarker();
}  // namespace HazardTemplates

// The ant eater with its canvas and animations, the two chests with their carriers, dresses,
// contents, labels and timers, and the typewriter. Built with the colony, after the HUD.
void BuildHazards(Engine& engine, GameSceneRefs& refs);

}  // namespace ac
