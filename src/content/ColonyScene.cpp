#include "content/ColonyScene.h"

#include "content/GameSceneRefs.h"

namespace ac {

void BuildColony(Engine& /*engine*/, GameSceneRefs& /*refs*/) {}

}  // namespace ac
