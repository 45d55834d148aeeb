#include "economy/GameResources.h"

#include "platform/SingleInstance.h"
#include "platform/Transform.h"

namespace ac {

void GameResources::Awake() {
    Publish(instance, this, InstanceRule::LatestWins);
}

void GameResources::OnDestroy() {
    Unpublish(instance, this);
}

void GameResources::Start() {
    if (!LeftBound || !RightBound)
        return;
    distanceOfBounds = PriceTables::DistanceOfBounds(LeftBound->position(), RightBound->position());
}

const PriceTables& GameResources::Tables() {
    return instance ? instance->tables() : PriceTables::Shared();
}

}  // namespace ac
