#include "content/PopupScene.h"

#include "content/GameSceneRefs.h"

namespace ac {

void BuildPopups(Engine& /*engine*/, GameSceneRefs& /*refs*/) {}

}  // namespace ac
