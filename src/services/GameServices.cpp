/*
 * Holds one process-wide table of service pointers, which Install overwrites as a whole.
 */
#include "services/GameServices.h"

namespace ac {

namespace {
GameServices g_services;
}

GameServices& GameServices::Current() {
    return g_services;
}
void GameServices::Install(const GameServices& services) {
    g_services = services;
}

}  // namespace ac
