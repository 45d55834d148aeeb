#pragma once

namespace ac {

class Engine;
struct GameSceneRefs;

// The objects of the game scene that belong to this subsystem, for the others to wire to.
struct PopupRefs {};

void BuildPopups(Engine& engine, GameSceneRefs& refs);

}  // namespace ac
