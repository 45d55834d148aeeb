#include "content/GameScene.h"

#include "content/GameSceneRefs.h"
#include "content/TransitionOverlay.h"
#include "platform/Engine.h"

namespace ac {

void GameScene::Build(Engine& engine) {
    GameSceneRefs refs;
    // Until a splash scene builds it first, the game scene brings the cover itself; the copies of
    // later loads remove themselves.
    BuildTransitionOverlay(engine);
    BuildFrame(engine, refs);
    BuildHud(engine, refs);
    BuildPopups(engine, refs);
    BuildColony(engine, refs);
    BuildTutorial(engine, refs);
}

void GameScene::Register(SceneManager& scenes) {
    scenes.Register(kBuildIndex, "Game", [](Engine& engine) { Build(engine); });
}

}  // namespace ac
