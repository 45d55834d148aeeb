/*
 * Waits two seconds from Start in a routine, so frames keep running, then loads the loader scene.
 */
#include "app/SplashScreen.h"

#include "app/SceneIndex.h"
#include "platform/Engine.h"

namespace ac {

void SplashScreen::Start() {
    StartRoutine(WaitAndOpenLoader());
}

Routine SplashScreen::WaitAndOpenLoader() {
    co_await Seconds(kShowSeconds);
    gameObject().engine().scenes().LoadScene(SceneIndex::kLoader);
}

}  // namespace ac
