#include "content/HudScene.h"

#include "content/GameSceneRefs.h"

namespace ac {

void BuildHud(Engine& /*engine*/, GameSceneRefs& /*refs*/) {}

}  // namespace ac
