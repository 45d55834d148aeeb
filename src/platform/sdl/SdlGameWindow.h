#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdl/FixedStepClock.h"
#include "platform/sdl/FrameStats.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlFrameHost.h"
#include "platform/sdl/SdlInputRouter.h"

namespace ac {

class Engine;
class SdlRenderer;

struct SdlWindowOptions {
    std::string title = "Ant Colony";
    int width = 540;
    int height = 960;
    bool sound = true;
    // Draw at the display's pixel density (a browser page on a phone) rather than one pixel per
    // window unit.
    bool highDpi = false;
};

// The game in a resizable portrait window: SDL events are routed to the game before each frame,
// the game is stepped at a fixed 60 frames a second (FixedStepClock) whatever the display does,
// and each batch of frames is drawn once. Minimising the window or leaving it pauses the game
// (no frames run while paused); coming back resumes it; closing it quits. The window draws with
// the GPU renderer SDL offers; without a GPU (a GL that rasterises on the processor), with SDL's
// software renderer, which is several times cheaper there; that one draws and hands over only what
// changed since the last frame.
class SdlGameWindow : public SdlFrameHost {
public:
    explicit SdlGameWindow(SdlBackend& backend);
    ~SdlGameWindow() override;
    SdlGameWindow(const SdlGameWindow&) = delete;
    SdlGameWindow& operator=(const SdlGameWindow&) = delete;

    // Starts SDL's video, opens the window, its renderer and (if asked) the sound. False, with
    // why, when there is no display to open a window on.
    bool Open(const SdlWindowOptions& options, std::string* error);
    // Runs until the window closes or the game quits; the engine has quit when it returns.
    // Returns the process exit code (0).
    int Run(Engine& engine, const SdlFrameHook& afterFrame = {});

    enum class TickResult { Running, Closed, Quit };
    // One pass of the loop, for hosts that own the loop (a browser calls it once per display
    // frame): handles waiting events, runs the frames that are due since the last pass and draws
    // them. Closed: the window asked to close (the engine has not quit yet); Quit: the game quit.
    TickResult Tick(Engine& engine, const SdlFrameHook& afterFrame = {});
    // Pauses or resumes the game as minimising the window does; the page of a browser calls it
    // itself because a hidden page runs no more passes that could read the event.
    void SetPaused(Engine& engine, bool paused);

    SDL_Window* window() const { return window_; }
    const SdlInputRouter& input() const override { return input_; }
    Uint32 windowId() const override { return window_ ? SDL_GetWindowID(window_) : 0; }
    bool paused() const { return paused_; }
    // Called about ten times a second while the game waits in the background (no frames run
    // then), after what worker threads handed back has run: the local notifications show what
    // is due from here.
    void SetBackgroundTick(std::function<void()> tick) { backgroundTick_ = std::move(tick); }
    // Brings the window back from the background and to the front; the game resumes as the
    // window reports it.
    void Raise();
    // Measures each drawn pass into `stats` (not owned; null stops measuring); the loop ends,
    // as a quit does, once `stats` is full.
    void SetFrameStats(FrameStats* stats) { stats_ = stats; }
    // The name SDL gives the window's renderer ("software", "opengl", ...).
    std::string rendererName() const;
    bool soundOpen() const { return audio_.isOpen(); }
    const std::string& soundError() const { return soundError_; }

    // True when a GL renderer of that name (GL_RENDERER) rasterises on the processor.
    static bool DrawsOnTheProcessor(std::string_view glRenderer);

private:
    // GL_RENDERER of an SDL GL renderer's context ("" for other renderers).
    static std::string GlRendererName(SDL_Renderer* renderer);
    void UpdateLayout();
    // Hands the drawn frame to the display: with SDL's software renderer only what changed,
    // unless the display needs all of it.
    void Present();
    void WaitForVsync();
    // Handles waiting events; false once the window asked to close.
    bool Pump(Engine& engine);

    SdlBackend& backend_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> draw_;
    SdlAudio audio_;
    std::string soundError_;
    SdlInputRouter input_;
    FixedStepClock clock_;
    Uint64 lastTick_ = 0;
    // Frames run by the last pass (0 when nothing was due).
    int lastSteps_ = 0;
    bool vsync_ = false;
    bool paused_ = false;
    bool handOverAll_ = true;
    // The simulated vsync's interval when frames are handed over past SDL_RenderPresent (0: none),
    // and when the last one was due (SDL ticks).
    Uint32 vsyncIntervalMs_ = 0;
    Uint32 lastVsync_ = 0;
    // When a paused window got the focus back (SDL ticks), until the next press.
    std::optional<Uint32> refocusedAt_;
    // A press this soon after the focus came back is the click that brought it back.
    static constexpr Uint32 kRefocusClickMs = 500;
    std::function<void()> backgroundTick_;
    FrameStats* stats_ = nullptr;
};

}  // namespace ac
