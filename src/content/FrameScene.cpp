#include "content/FrameScene.h"

#include "content/GameSceneRefs.h"

namespace ac {

void BuildFrame(Engine& /*engine*/, GameSceneRefs& /*refs*/) {}

}  // namespace ac
