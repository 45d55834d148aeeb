/*
 * Keeps the list of current touches and the back key between the feeding calls and the frame that
 * reads them. BeginTouch, MoveTouch and EndTouch find a touch by finger id and change its phase,
 * while GetTouch reads by place in the list. EndFrame then drops finished touches and prepares the
 * rest for the next frame.
 */
#include "platform/Input.h"

#include <algorithm>

namespace ac {

namespace {

struct TrackedTouch {
    Touch touch;
    bool beganThisFrame = false;
    // Lifted in the frame it landed: it is reported as begun now and as ended in the next frame,
    // so that a quick tap is never missed.
    bool endAfterFrame = false;
};

struct InputState {
    std::vector<TrackedTouch> touches;
    bool backKey = false;
};

InputState& State() {
    static InputState state;
    return state;
}

TrackedTouch* Find(int fingerId) {
    for (TrackedTouch& t : State().touches) {
        if (t.touch.fingerId == fingerId)
            return &t;
    }
    return nullptr;
}

}  // namespace

int Input::touchCount() {
    return static_cast<int>(State().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = State().touches;
    if (index < 0 || static_cast<size_t>(index) >= touches.size()) {
        return Touch{-1, {}, TouchPhase::Canceled};
    }
    return touches[static_cast<size_t>(index)].touch;
}

bool Input::backKeyDown() {
    return State().backKey;
}

void Input::BeginTouch(int fingerId, const Vec2& screenPos) {
    TrackedTouch* t = Find(fingerId);
    // A finger that is already tracked starts over in its own entry, so an id never has two.
    if (!t) {
        State().touches.push_back({});
        t = &State().touches.back();
    }
    *t = TrackedTouch{Touch{fingerId, screenPos, TouchPhase::Began}, true, false};
}

void Input::MoveTouch(int fingerId, const Vec2& screenPos) {
    TrackedTouch* t = Find(fingerId);
    // Once a lift is waiting, later moves are ignored and the touch keeps the position where it
    // was lifted.
    if (!t || t->endAfterFrame)
        return;
    if (t->touch.phase == TouchPhase::Ended || t->touch.phase == TouchPhase::Canceled)
        return;
    t->touch.position = screenPos;
    // A touch that moves in the frame it landed takes the new position but still reads Began.
    if (!t->beganThisFrame)
        t->touch.phase = TouchPhase::Moved;
}

void Input::EndTouch(int fingerId, const Vec2& screenPos) {
    TrackedTouch* t = Find(fingerId);
    if (!t)
        return;
    t->touch.position = screenPos;
    if (t->beganThisFrame) {
        t->endAfterFrame = true;
    } else {
        t->touch.phase = TouchPhase::Ended;
    }
}

void Input::PressBackKey() {
    State().backKey = true;
}

void Input::EndFrame() {
    InputState& s = State();
    s.backKey = false;
    // Removal comes before the loop below, which turns waiting lifts into Ended. A tap that lands
    // and lifts in frame 5 reads Began there, becomes Ended here, is read as Ended in frame 6 and
    // is removed at the end of that frame.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const TrackedTouch& t) {
                                       return t.touch.phase == TouchPhase::Ended ||
                                              t.touch.phase == TouchPhase::Canceled;
                                   }),
                    s.touches.end());
    for (TrackedTouch& t : s.touches) {
        t.beganThisFrame = false;
        if (t.endAfterFrame) {
            t.endAfterFrame = false;
            t.touch.phase = TouchPhase::Ended;
        } else {
            t.touch.phase = TouchPhase::Stationary;
        }
    }
}

void Input::Reset() {
    State().touches.clear();
    State().backKey = false;
}

}  // namespace ac
