#pragma once

#include "content/ColonyScene.h"
#include "content/FrameScene.h"
#include "content/HudScene.h"
#include "content/PopupScene.h"
#include "content/TutorialScene.h"

namespace ac {

// Everything one subsystem's part of the game scene hands to the parts built after it. The scene
// is built in this order: frame controllers, heads-up display, popups, colony, tutorial
// overlays.
struct GameSceneRefs {
    FrameRefs frame;
    HudRefs hud;
    PopupRefs popups;
    ColonyRefs colony;
    TutorialRefs tutorial;
};

}  // namespace ac
