#pragma once

namespace ac {

class Engine;
class SceneManager;

namespace GameScene {
inline constexpr int kBuildIndex = 2;
// Builds every object of the game scene.
void Build(Engine& engine);
// Registers the game scene's builder under its build index.
void Register(SceneManager& scenes);
}  // namespace GameScene

}  // namespace ac
