#pragma once

#include <functional>
#include <vector>

#include "platform/Color.h"
#include "platform/SingleInstance.h"

namespace ac {

class GameObject;

// The game scene's frame: the ground colours and what happens when the app is paused, resumed
// and closed.
class GameController : public SingleInstance<GameController, InstanceRule::LatestWins> {
public:
    static inline GameController*& Instance = instance;

    // The ground plane; its renderer has one material per ground colour.
    GameObject* ground = nullptr;

    // Colours the ground's materials in order, c[i] on material i.
    void SetGround(const std::vector<Color>& c);

    // Run when the app is resumed. The scene builder wires it to the popup manager's offer of
    // the gold earned while away, so that the frame does not reach into the popups' folder.
    std::function<void()> onResumed;

    // Paused: remembers the moment in "quit_time" for the offline earnings. Resumed: runs
    // onResumed.
    void OnApplicationPause(bool paused) override;
    // Closing also remembers the moment in "quit_time"; the first close of an installation is
    // reported once, with the foods eaten so far.
    void OnApplicationQuit() override;
    // The moment the player left, for the offline earnings.
    void SaveQuitTime();
};

}  // namespace ac
