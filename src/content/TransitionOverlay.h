#pragma once

namespace ac {

class Engine;
class TransitionController;

// The scene-change cover: its own canvas above every other, with a dark disc that grows from the
// centre until it covers the screen ("transition_fill") and shrinks away again
// ("transition_clear"). Any scene may build it; the first one built stays for the whole run and
// the copies of later loads remove themselves. Returns the controller built here (which may be
// such a copy).
TransitionController& BuildTransitionOverlay(Engine& engine);

namespace TransitionOverlay {
// How long a cover and an uncover take.
inline constexpr float kFillSeconds = 0.45f;
inline constexpr float kClearSeconds = 0.45f;
// Above the popups' canvas.
inline constexpr int kSortingOrder = 1000;
}  // namespace TransitionOverlay

}  // namespace ac
