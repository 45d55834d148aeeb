/*
 * Maps SDL window coordinates into the game's rectangle and passes presses, moves and the back key
 * on to the game. SetLayout supplies the rectangle and scales that the coordinate methods share,
 * so it has to run again after a resize. Handle sorts events: pointer events go through
 * WindowToScreen to Down, Move or Up, while window and application events come back as a Signal
 * for the caller to act on. Down records a press in presses_, and Up looks it up there to end its
 * touch and decide whether it was a click.
 */
#include "platform/sdl/SdlInputRouter.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UIWidgets.h"

namespace ac {

void SdlInputRouter::SetLayout(const SDL_Rect& game, float outputPerWindowX, float outputPerWindowY,
                               int windowWidth, int windowHeight) {
    // A scale of zero or less becomes 1, because CanvasToWindow divides by it.
    game_ = game;
    scaleX_ = outputPerWindowX > 0.f ? outputPerWindowX : 1.f;
    scaleY_ = outputPerWindowY > 0.f ? outputPerWindowY : 1.f;
    windowWidth_ = std::max(windowWidth, 1);
    windowHeight_ = std::max(windowHeight, 1);
}

Vec2 SdlInputRouter::WindowToScreen(float wx, float wy) const {
    // With a scale of 2 and the game starting at output x 100, window x 80 gives 80 * 2 - 100 =
    // 60. Left of or above the game the result is negative.
    return {wx * scaleX_ - static_cast<float>(game_.x), wy * scaleY_ - static_cast<float>(game_.y)};
}

Vec2 SdlInputRouter::ScreenToCanvas(const Vec2& screen) const {
    return UIEventSystem::ScreenToCanvas(screen, game_.w, game_.h);
}

SDL_FPoint SdlInputRouter::CanvasToWindow(const Vec2& canvas) const {
    // Canvas y grows upwards and window y downwards: canvas y 0 lands on the game's bottom edge,
    // kCanvasHeight on its top edge.
    const float scale = static_cast<float>(game_.w) / RectTransform::kCanvasWidth;
    const float ox = static_cast<float>(game_.x) + canvas.x * scale;
    const float oy =
        static_cast<float>(game_.y) + (RectTransform::kCanvasHeight - canvas.y) * scale;
    return {ox / scaleX_, oy / scaleY_};
}

bool SdlInputRouter::InsideGame(const Vec2& s) const {
    // The far edges are outside: in a game 540 wide, x 539.5 is inside and 540 is not.
    return s.x >= 0.f && s.y >= 0.f && s.x < static_cast<float>(game_.w) &&
           s.y < static_cast<float>(game_.h);
}

// The pointer leads into presses_, so it holds only until a press is added or erased.
SdlInputRouter::Press* SdlInputRouter::FindPress(int64_t id) {
    for (Press& p : presses_) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

void SdlInputRouter::Down(Engine& engine, int64_t id, const Vec2& screen) {
    // A press that starts outside the game is not recorded, so its later release finds nothing and
    // does nothing. A second down for an id still held is dropped too.
    if (!InsideGame(screen) || FindPress(id))
        return;
    Press p;
    p.id = id;
    // The mouse keeps touch 0; each finger press takes a new number, even when SDL uses a finger
    // id again.
    p.touchId = id == 0 ? 0 : nextTouchId_++;
    GameObject* hit = engine.GetSystem<UIEventSystem>().HitTest(ScreenToCanvas(screen));
    p.target = hit;
    // Kept apart from the weak reference, so an element destroyed during the press is not taken
    // for a press on nothing.
    p.hadTarget = hit != nullptr;
    presses_.push_back(p);
    Input::BeginTouch(p.touchId, screen);
}

void SdlInputRouter::Move(Engine& engine, int64_t id, const Vec2& screen) {
    // A held touch is followed outside the game as well; pointer moves are queued only inside it,
    // with or without a press.
    if (Press* p = FindPress(id))
        Input::MoveTouch(p->touchId, screen);
    if (InsideGame(screen))
        engine.GetSystem<UIEventSystem>().QueuePointerMove(ScreenToCanvas(screen));
}

void SdlInputRouter::Up(Engine& engine, int64_t id, const Vec2& screen) {
    Press* p = FindPress(id);
    if (!p)
        return;
    // Ends the touch wherever the release falls, before the click is judged.
    Input::EndTouch(p->touchId, screen);
    UIEventSystem& ui = engine.GetSystem<UIEventSystem>();
    const Vec2 canvas = ScreenToCanvas(screen);
    GameObject* hit = InsideGame(screen) ? ui.HitTest(canvas) : nullptr;
    // A press that slid off its element is no click; one that landed on nothing and lifted over
    // nothing still is, for whatever listens to the field.
    const bool same = p->hadTarget ? (hit != nullptr && hit == p->target.get()) : hit == nullptr;
    // Outside the game hit is null too, so a press on nothing released there would count as the
    // same without this second check.
    if (same && InsideGame(screen))
        ui.QueueClick(canvas);
    // Turns the pointer into an index to erase; p must not be used afterwards.
    presses_.erase(presses_.begin() + (p - presses_.data()));
}

SdlInputRouter::Signal SdlInputRouter::Handle(const SDL_Event& e, Engine& engine) {
    switch (e.type) {
        case SDL_QUIT:
            return Signal::Quit;
        case SDL_APP_WILLENTERBACKGROUND:
            return Signal::Pause;
        case SDL_APP_DIDENTERFOREGROUND:
            return Signal::Resume;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    return Signal::Pause;
                // A window hidden and shown again (some window managers unmap a minimised
                // window; SDL's own start-up hides and shows it once) plays on.
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    return Signal::Resume;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    return Signal::Resized;
                case SDL_WINDOWEVENT_CLOSE:
                    return Signal::Quit;
                default:
                    return Signal::None;
            }
        case SDL_KEYDOWN:
            if (!e.key.repeat &&
                (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
                Input::PressBackKey();
            }
            return Signal::None;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches; they are skipped here because the finger
            // events already deliver them, and one tap would otherwise press twice.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                Down(
                    engine, 0,
                    WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            return Signal::None;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                Move(
                    engine, 0,
                    WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            return Signal::None;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                Up(engine, 0,
                   WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            return Signal::None;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers report places as fractions of the window.
            const Vec2 screen = WindowToScreen(e.tfinger.x * static_cast<float>(windowWidth_),
                                               e.tfinger.y * static_cast<float>(windowHeight_));
            // SDL finger 0 becomes id 1, so it cannot share a press with the mouse.
            const int64_t id = e.tfinger.fingerId + 1;  // 0 is the mouse
            if (e.type == SDL_FINGERDOWN)
                Down(engine, id, screen);
            if (e.type == SDL_FINGERMOTION)
                Move(engine, id, screen);
            if (e.type == SDL_FINGERUP)
                Up(engine, id, screen);
            return Signal::None;
        }
        default:
            return Signal::None;
    }
}

}  // namespace ac
