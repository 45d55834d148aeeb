#pragma once

namespace ac {

class Engine;
class SceneManager;

// The splash scene (build index 0): the game's name over a dark field, for two seconds.
namespace SplashScene {
void Build(Engine& engine);
void Register(SceneManager& scenes);
}  // namespace SplashScene

}  // namespace ac
