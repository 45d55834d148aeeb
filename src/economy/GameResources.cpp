/*
 * Measures the walking ground once at start and hands out the live component's price tables or the
 * shared ones.
 */
#include "economy/GameResources.h"

#include "platform/Transform.h"

namespace ac {

void GameResources::Start() {
    if (!LeftBound || !RightBound)
        return;
    distanceOfBounds = PriceTables::DistanceOfBounds(LeftBound->position(), RightBound->position());
}

const PriceTables& GameResources::Tables() {
    return instance ? instance->tables() : PriceTables::Shared();
}

}  // namespace ac
