#pragma once

#include <string>
#include <string_view>

namespace ac {

struct AudioClip;

enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

// What the game needs from the device that differs between the window build and the headless
// build: sound output, links, the network's reachability, the screen.
class Backend {
public:
    virtual ~Backend() = default;

    virtual void PlaySound(const AudioClip& clip, float volume) = 0;
    // Opens a link with the device's handler, never through a shell. Returns false when no
    // handler took it.
    virtual bool OpenURL(std::string_view url) = 0;
    virtual NetworkReachability reachability() const = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual void SetTargetFrameRate(int /*fps*/) {}
    virtual void SetKeepScreenAwake(bool /*awake*/) {}
};

}  // namespace ac
