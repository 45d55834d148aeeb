#pragma once

#include <SDL.h>

#include <functional>

namespace ac {

class Engine;
class SdlInputRouter;

// What runs the game's frames for SDL (a window, or an offscreen image): tools that drive the
// game from outside read its input layout to place the events they push.
class SdlFrameHost {
public:
    virtual ~SdlFrameHost() = default;
    virtual const SdlInputRouter& input() const = 0;
    // The window events should name (0 without a window).
    virtual Uint32 windowId() const = 0;
};

// Called after every frame the host runs.
using SdlFrameHook = std::function<void(Engine&, SdlFrameHost&)>;

}  // namespace ac
