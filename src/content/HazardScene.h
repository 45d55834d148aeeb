#pragma once

#include "platform/Prefab.h"
#include "platform/Vec3.h"

namespace ac {

class Engine;
struct GameSceneRefs;

// Layout of the hazards and rewards, in world units and canvas units.
namespace HazardLayout {
// The ant eater stands right of the nest, snout toward it, in the free corner between the road
// and the counters; it is drawn at kAntEaterScale so that the whole animal, snout to tail, and its
// canvas fit the picture. It walks in from off the screen (the same 4.8 units as ever).
inline constexpr Vec3 kAntEaterPosition{0.75f, 0.f, 1.f};
inline constexpr Vec3 kAntEaterEntry{5.55f, 0.f, 1.f};
inline constexpr float kAntEaterScale = 0.4f;
// Where the trap lies, under the ant eater's front paws (in its own units).
inline constexpr Vec3 kTrapOffset{-0.5f, 0.f, 0.f};
// Chests rest off the screen at the sides and are carried in (3.1 units) to stand either side of
// the food's plate, beside the road and clear of the HUD.
inline constexpr Vec3 kLeftChestRest{-4.25f, 0.f, 3.8f};
inline constexpr Vec3 kLeftChestStand{-1.15f, 0.f, 3.8f};
inline constexpr Vec3 kRightChestRest{4.25f, 0.f, 3.8f};
inline constexpr Vec3 kRightChestStand{1.15f, 0.f, 3.8f};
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
