// SDL events reach the game as touches, clicks, the back key and pause signals.
#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/UIWidgets.h"
#include "platform/sdl/SdlInputRouter.h"
#include "support/GameHarness.h"

namespace ac {
namespace {

// Motion and button events keep their position in different members of the SDL_Event union, so the
// type decides which one is filled. Fractions are cut off, as SDL's mouse positions are whole
// numbers here. The zeroed event leaves "which" at 0, an ordinary mouse.
SDL_Event Mouse(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(x);
        e.motion.y = static_cast<Sint32>(y);
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(x);
        e.button.y = static_cast<Sint32>(y);
    }
    return e;
}

// Finger positions are fractions of the window from 0 to 1, not pixels as for the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float fx, float fy) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = fx;
    e.tfinger.y = fy;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// A 740 x 960 window: the 540 x 960 game sits 100 pixels in from the left.
class SdlInputRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The layout has to be set before CanvasToWindow is used below, because the button's
        // centre is converted through it. The scales of 1 make window coordinates and output
        // pixels the same.
        router_.SetLayout(SDL_Rect{100, 0, 540, 960}, 1.f, 1.f, 740, 960);
        // A button of the test's own on the HUD, so that what the game shows at start does not
        // matter.
        GameObject* canvas = harness_.Find("HudCanvas");
        // A failed assertion in SetUp keeps the test body from running, so the tests can use
        // button_ without checking it.
        ASSERT_NE(canvas, nullptr);
        GameObject& g = harness_.engine().CreateObject("TestButton", &canvas->transform());
        g.AddComponent<RectTransform>().sizeDelta = {300.f, 300.f};
        g.AddComponent<Image>();
        button_ = &g.AddComponent<Button>();
        button_->AddListener([this] { ++clicks_; });
        // Kept in window coordinates, the ones SDL's mouse events carry, so tests can send it
        // straight back in.
        centre_ =
            router_.CanvasToWindow(button_->GetComponent<RectTransform>()->canvasRect().center());
    }
    // Drops the signal Handle returns; tests that need it call the router directly.
    void Send(const SDL_Event& e) { router_.Handle(e, harness_.engine()); }

    GameHarness harness_;
    SdlInputRouter router_;
    Button* button_ = nullptr;
    SDL_FPoint centre_{};
    int clicks_ = 0;
};

TEST_F(SdlInputRouterTest, APressReleasedOverTheSameButtonClicksItInTheNextFrame) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, centre_.x, centre_.y));
    // The small shift shows that the release need not hit the very point of the press, only the
    // same button.
    Send(Mouse(SDL_MOUSEBUTTONUP, centre_.x + 2.f, centre_.y + 2.f));
    EXPECT_EQ(clicks_, 0) << "clicks wait for the frame's input phase";
    harness_.Step();
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(harness_.engine().GetSystem<UIEventSystem>().lastClickTarget(),
              &button_->gameObject());
}

TEST_F(SdlInputRouterTest, APressThatSlidesOffTheButtonDoesNotClick) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, centre_.x, centre_.y));
    // The pointer leaves the button while held. The release then happens away from it, and the
    // press alone must not count as a click.
    Send(Mouse(SDL_MOUSEMOTION, 370.f, 800.f));
    Send(Mouse(SDL_MOUSEBUTTONUP, 370.f, 800.f));
    harness_.Step();
    EXPECT_EQ(clicks_, 0);
}

TEST_F(SdlInputRouterTest, TheMouseIsAFingerInTheGamesOwnScreenCoordinates) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 370.f, 500.f));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The game's left edge is at x = 100, so 370 becomes 270. Its top edge is at 0, so y stays
    // 500, still counted from the top.
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(270.f, 500.f)) << "the letterbox is not the game";
    // Ends the frame of the press, so that the motion after it is seen as Moved and no longer as
    // Began.
    harness_.Step();
    Send(Mouse(SDL_MOUSEMOTION, 380.f, 520.f));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    Send(Mouse(SDL_MOUSEBUTTONUP, 380.f, 520.f));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The ended touch stays readable up to this frame and is gone after it, as the press came in
    // an earlier frame.
    harness_.Step();
    EXPECT_EQ(Input::touchCount(), 0);

    // Presses in the letterbox are not the game's.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 50.f, 500.f));
    // x = 50 is left of the game's edge at 100, so no touch may start.
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputRouterTest, FingersAreTouchesOfTheirOwnAndTapButtons) {
    // Divided by the size of the whole window, letterbox included, and not by the game's 540
    // pixels. The second finger at (0.5, 0.8) is window point (370, 768), which is inside the
    // game.
    const float fx = centre_.x / 740.f, fy = centre_.y / 960.f;
    Send(Finger(SDL_FINGERDOWN, 7, fx, fy));
    Send(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.8f));
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_NE(Input::GetTouch(0).fingerId, Input::GetTouch(1).fingerId);
    // Only finger 7 lifts; finger 8 gets no up event and must still be counted at the end.
    Send(Finger(SDL_FINGERUP, 7, fx, fy));
    harness_.Step();
    EXPECT_EQ(clicks_, 1);
    // A tap within one frame still reads as ended for the next frame, then it is gone.
    harness_.Step();
    EXPECT_EQ(Input::touchCount(), 1) << "the second finger is still down";
    // The mouse events SDL makes up from fingers are not counted twice.
    SDL_Event fake = Mouse(SDL_MOUSEBUTTONDOWN, centre_.x, centre_.y);
    // This id is SDL's mark for mouse events made from touches. Without the check on it, the press
    // would raise the touch count to 2.
    fake.button.which = SDL_TOUCH_MOUSEID;
    Send(fake);
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(SdlInputRouterTest, EscapeIsTheBackKeyForOneFrame) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Send(key);
    // The key shows at once, before a frame runs, and the Step below clears it without any key-up
    // event.
    EXPECT_TRUE(Input::backKeyDown());
    harness_.Step();
    EXPECT_FALSE(Input::backKeyDown());
    key.key.repeat = 1;  // a key held down does not press again
    Send(key);
    EXPECT_FALSE(Input::backKeyDown());
}

// Each event is translated by itself, without regard to the ones before. Three pausing events in a
// row each give Pause, and three resuming ones each give Resume, so whoever acts on the signals
// has to cope with repeats.
TEST_F(SdlInputRouterTest, WindowEventsBecomePauseResumeAndQuit) {
    using Signal = SdlInputRouter::Signal;
    struct Case {
        Uint8 event;
        Signal signal;
    };
    for (const Case c :
         {Case{SDL_WINDOWEVENT_MINIMIZED, Signal::Pause},
          Case{SDL_WINDOWEVENT_FOCUS_LOST, Signal::Pause},
          Case{SDL_WINDOWEVENT_HIDDEN, Signal::Pause}, Case{SDL_WINDOWEVENT_SHOWN, Signal::Resume},
          Case{SDL_WINDOWEVENT_RESTORED, Signal::Resume},
          Case{SDL_WINDOWEVENT_FOCUS_GAINED, Signal::Resume},
          Case{SDL_WINDOWEVENT_SIZE_CHANGED, Signal::Resized},
          Case{SDL_WINDOWEVENT_CLOSE, Signal::Quit}, Case{SDL_WINDOWEVENT_MOVED, Signal::None}}) {
        EXPECT_EQ(router_.Handle(Window(c.event), harness_.engine()), c.signal) << int(c.event);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A quit of the whole program gives the same signal as closing the window.
    EXPECT_EQ(router_.Handle(quit, harness_.engine()), Signal::Quit);
}

TEST_F(SdlInputRouterTest, CanvasAndWindowCoordinatesRoundTripOnHighDensityScreens) {
    // Twice as many output pixels as window coordinates, game letterboxed top and bottom.
    router_.SetLayout(SDL_Rect{0, 80, 1080, 1920}, 2.f, 2.f, 540, 1040);
    const Vec2 canvas(300.f, 2000.f);
    const SDL_FPoint w = router_.CanvasToWindow(canvas);
    // Goes back in two steps, window to the game's screen and screen to canvas, undoing the
    // density scale, the letterbox offset and the canvas scale. The window point is kept as
    // floats; rounding it to whole coordinates would exceed the tolerance of 0.01.
    const Vec2 back = router_.ScreenToCanvas(router_.WindowToScreen(w.x, w.y));
    EXPECT_NEAR(back.x, canvas.x, 0.01f);
    EXPECT_NEAR(back.y, canvas.y, 0.01f);
}

}  // namespace
}  // namespace ac
