#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/LifeToken.h"
#include "platform/RectTransform.h"

namespace ac {

class Engine;
class GameObject;

// Turns SDL's events into what the game reads: the mouse's left button and every finger become
// touches (Input) and interface events (UIEventSystem) in the game's screen and canvas
// coordinates; the escape key (and a device's back key) is the back key; the window going away
// or coming back pauses and resumes; closing it quits.
//
// A press becomes a click when it is released over the same interface element it went down on,
// as a finger's tap does.
class SdlInputRouter {
public:
    enum class Signal { None, Quit, Pause, Resume, Resized };

    // game: the game's rectangle in output pixels; outputPerWindow: output pixels per window
    // coordinate (above 1 on high-density screens).
    void SetLayout(const SDL_Rect& game, float outputPerWindowX, float outputPerWindowY,
                   int windowWidth, int windowHeight);
    Signal Handle(const SDL_Event& event, Engine& engine);

    // Where a canvas point lies in window coordinates (what mouse events carry).
    SDL_FPoint CanvasToWindow(const Vec2& canvas) const;
    // The game's screen (pixels, origin top-left) of a point in window coordinates.
    Vec2 WindowToScreen(float wx, float wy) const;
    Vec2 ScreenToCanvas(const Vec2& screen) const;
    bool InsideGame(const Vec2& screen) const;

private:
    struct Press {
        int64_t id = 0;  // 0: the mouse; otherwise an SDL finger
        int touchId = 0;
        WeakRef<GameObject> target;
        bool hadTarget = false;
    };
    void Down(Engine& engine, int64_t id, const Vec2& screen);
    void Move(Engine& engine, int64_t id, const Vec2& screen);
    void Up(Engine& engine, int64_t id, const Vec2& screen);
    Press* FindPress(int64_t id);

    SDL_Rect game_{0, 0, 540, 960};
    float scaleX_ = 1.f, scaleY_ = 1.f;
    int windowWidth_ = 540, windowHeight_ = 960;
    std::vector<Press> presses_;
    int nextTouchId_ = 1;
};

}  // namespace ac
