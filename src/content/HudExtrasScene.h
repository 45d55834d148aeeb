#pragma once

namespace ac {

class Engine;
struct GameSceneRefs;

// The HUD pieces of the boosts and the interaction: the two boost rings and the ant-force
// indicator, the tap button's press, the floating gold text and the gold bursts, the shake of
// grey upgrade buttons, the flying ant, the wait overlay and the settings panel. Built by
// BuildHud after the upgrade buttons and the tap button exist.
void BuildHudExtras(Engine& engine, GameSceneRefs& refs);

}  // namespace ac
