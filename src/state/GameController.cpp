#include "state/GameController.h"

#include "platform/DateTime.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/PrefStore.h"
#include "platform/Renderer.h"
#include "services/EventTrackController.h"
#include "state/SaveKeys.h"

namespace ac {

void GameController::SetGround(const std::vector<Color>& c) {
    Renderer* renderer = ground ? ground->GetComponent<Renderer>() : nullptr;
    if (!renderer) {
        Debug::Log("SetGround: the ground has no renderer");
        return;
    }
    // A world with more colours than the ground has materials is a content mistake; the extra
    // colours are dropped rather than written past the end of the list.
    if (c.size() > renderer->materials.size()) {
        Debug::Log("SetGround: ", c.size(), " colours for ", renderer->materials.size(),
                   " materials");
    }
    for (size_t i = 0; i < c.size() && i < renderer->materials.size(); ++i) {
        renderer->materials[i].color = c[i];
    }
}

void GameController::OnApplicationPause(bool paused) {
    if (paused) {
        Debug::Log("TESTT Paused Game");
        SaveQuitTime();
    } else {
        Debug::Log("TESTT Unpaused Game");
        if (onResumed)
            onResumed();
    }
}

void GameController::SaveQuitTime() {
    Engine& engine = gameObject().engine();
    if (!engine.services().clock)
        return;
    const DateTime now = DateTime::Now(engine.dateClock());
    engine.prefs().SetString(SaveKeys::QuitTime, now.ToBinaryText());
}

void GameController::OnApplicationQuit() {
    // Closing the game is leaving it as much as pausing is: without the stamp the gold earned
    // while it is closed would be lost. The engine commits the store after every quit call.
    SaveQuitTime();
    PrefStore& prefs = gameObject().engine().prefs();
    if (prefs.GetInt(SaveKeys::IsQuitFoodTracked, 0) != 0)
        return;
    if (EventTrackController::instance) {
        EventTrackController::instance->AppClosedEvent(prefs.GetInt(SaveKeys::TotalAteFood, 0));
    }
    prefs.SetInt(SaveKeys::IsQuitFoodTracked, 1);
}

}  // namespace ac
