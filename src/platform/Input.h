#pragma once

#include <vector>

#include "platform/RectTransform.h"

namespace ac {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // screen pixels, origin top-left
    TouchPhase phase = TouchPhase::Began;
};

// Touches and the device's back key, as of the current frame. Backends (and tests) feed it before
// the frame; it is cleared of ended touches and key presses after the frame.
namespace Input {
int touchCount();
// Out of range: a touch with fingerId -1 in phase Canceled.
Touch GetTouch(int index);
bool backKeyDown();

void BeginTouch(int fingerId, const Vec2& screenPos);
void MoveTouch(int fingerId, const Vec2& screenPos);
// A touch lifted in the frame it landed reads Began in that frame and Ended in the next.
void EndTouch(int fingerId, const Vec2& screenPos);
void PressBackKey();
// Called by the engine at the end of each frame: ended touches go away, the others become
// stationary until they move; the back key is released.
void EndFrame();
void Reset();
}  // namespace Input

}  // namespace ac
