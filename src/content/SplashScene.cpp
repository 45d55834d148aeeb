/*
 * Builds the splash screen from a full-canvas background, an ant picture and the title, then adds
 * the SplashScreen component that runs it. Register only hands the scene manager a callback; the
 * objects are made when that callback runs.
 */
#include "content/SplashScene.h"

#include "app/SceneIndex.h"
#include "app/SplashScreen.h"
#include "content/Widgets.h"
#include "platform/Engine.h"
#include "platform/RectTransform.h"
#include "platform/UIWidgets.h"

namespace ac {

namespace {
constexpr Color kBackground = Color::FromBytes(46, 32, 22);
constexpr Color kTitleColor = Color::FromBytes(250, 226, 160);
constexpr Color kAntColor = Color::FromBytes(20, 14, 10);
}  // namespace

void SplashScene::Build(Engine& engine) {
    using namespace Widgets;
    GameObject& canvas = engine.CreateObject("SplashCanvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().sizeDelta = {RectTransform::kCanvasWidth,
                                                      RectTransform::kCanvasHeight};
    // Made before the ant and the title, so that they are drawn over it.
    MakeImage(engine, "SplashBackground", canvas, {0.f, 0.f},
              {RectTransform::kCanvasWidth, RectTransform::kCanvasHeight}, kBackground);
    MakeImage(engine, "SplashAnt", canvas, {0.f, 260.f}, {420.f, 420.f}, kAntColor, "ant");
    MakeLabel(engine, "SplashTitle", canvas, {0.f, -120.f}, {1300.f, 220.f}, 150.f, kTitleColor,
              "Ant Colony");
    // On a root object of its own, apart from the canvas and its pictures.
    engine.CreateObject("SplashScreen").AddComponent<SplashScreen>();
}

void SplashScene::Register(SceneManager& scenes) {
    scenes.Register(SceneIndex::kSplash, "Splash", [](Engine& engine) { Build(engine); });
}

}  // namespace ac
