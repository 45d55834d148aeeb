#include "platform/sdl/SdlGameWindow.h"

#include <chrono>
#include <thread>

#include "platform/Engine.h"
#include "platform/MainThread.h"
#include "platform/sdl/SdlRenderer.h"

namespace ac {

SdlGameWindow::SdlGameWindow(SdlBackend& backend) : backend_(backend) {}

SdlGameWindow::~SdlGameWindow() {
    backend_.SetAudio(nullptr);
    audio_.Close();
    draw_.reset();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    // SDL's video stays started until the process ends: stopping it unloads the X and GL
    // libraries, after which nothing (a leak checker included) can name what they kept.
}

bool SdlGameWindow::Open(const SdlWindowOptions& options, std::string* error) {
    auto fail = [&](const char* what) {
        if (error)
            *error = std::string(what) + ": " + SDL_GetError();
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail("cannot start SDL video");
    window_ = SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
        options.height, SDL_WINDOW_RESIZABLE | (options.highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0));
    if (!window_)
        return fail("cannot open a window");
    SDL_SetWindowMinimumSize(window_, 180, 320);
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // A GL driver that rasterises on the processor (no GPU: Mesa's llvmpipe) costs several times
    // what SDL's software renderer with our own triangle fill costs, straight into the window's
    // surface. Unless a renderer was asked for, that is taken instead, with the surface handed to
    // the display as it is (not through GL again).
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (renderer_ && !(asked && *asked) && DrawsOnTheProcessor(GlRendererName(renderer_))) {
        SDL_DestroyRenderer(renderer_);
        const char* accelerated = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        if (!(accelerated && *accelerated))
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_)
            renderer_ = SDL_CreateRenderer(window_, -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_)
        return fail("cannot draw in the window");
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    draw_ = std::make_unique<SdlRenderer>(renderer_);
    // SDL's software renderer draws into the window's surface: fill triangles there ourselves.
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
        SDL_strcmp(info.name, "software") == 0) {
        draw_->DrawTrianglesInto(nullptr, window_);
        // The window's surface keeps its pixels from frame to frame: each frame draws and hands
        // over only what changed. The hand-over goes past SDL_RenderPresent, so its simulated
        // vsync is waited for here (Present).
        draw_->SetDrawsChangesOnly(true);
        if (vsync_) {
            SDL_DisplayMode mode{};
            const int display = SDL_GetWindowDisplayIndex(window_);
            const int hz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
                                   mode.refresh_rate > 0
                               ? mode.refresh_rate
                               : 60;
            vsyncIntervalMs_ = static_cast<Uint32>(1000 / hz);
        }
    }
    if (options.sound && audio_.Open(&soundError_))
        backend_.SetAudio(&audio_);
    UpdateLayout();
    return true;
}

bool SdlGameWindow::DrawsOnTheProcessor(std::string_view glRenderer) {
    // Mesa's rasterisers without a GPU, Windows' and macOS's own software GL.
    for (std::string_view software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer",
                                      "GDI Generic", "Apple Software Renderer"}) {
        if (glRenderer.find(software) != std::string_view::npos)
            return true;
    }
    return false;
}

std::string SdlGameWindow::GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        SDL_strncmp(info.name, "opengl", 6) != 0) {
        return "";
    }
    // The renderer's GL context is the current one once it is made.
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

void SdlGameWindow::UpdateLayout() {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const SDL_Rect game = SdlRenderer::FitViewport(ow, oh);
    input_.SetLayout(game, static_cast<float>(ow) / static_cast<float>(std::max(ww, 1)),
                     static_cast<float>(oh) / static_cast<float>(std::max(wh, 1)), ww, wh);
    backend_.SetScreenSize(game.w, game.h);
}

void SdlGameWindow::SetPaused(Engine& engine, bool paused) {
    if (paused == paused_)
        return;
    paused_ = paused;
    engine.Pause(paused);
    if (paused) {
        // The last frame stays, dimmed, so the player sees the game waits for them.
        draw_->Draw(engine);
        draw_->DrawPausedVeil();
        SDL_RenderPresent(renderer_);
    } else {
        clock_.Reset();
        lastTick_ = SDL_GetPerformanceCounter();
    }
}

bool SdlGameWindow::Pump(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT) {
            // The display lost what it showed, or the window's surface is a new one.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESIZED) {
                handOverAll_ = true;
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESIZED) {
                if (draw_)
                    draw_->Forget();
            }
        }
        const bool press = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN;
        // While paused a click or touch only resumes: it does not reach the game. A click on a
        // paused window that has lost the focus comes as the focus first (which resumes), then
        // the press: that press too only resumes.
        const bool refocusPress =
            press && refocusedAt_ && e.common.timestamp - *refocusedAt_ <= kRefocusClickMs;
        if (press)
            refocusedAt_.reset();
        if (paused_ && e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            refocusedAt_ = e.common.timestamp;
        if (press && (paused_ || refocusPress)) {
            SetPaused(engine, false);
            continue;
        }
        switch (input_.Handle(e, engine)) {
            case SdlInputRouter::Signal::Quit:
                return false;
            case SdlInputRouter::Signal::Pause:
                SetPaused(engine, true);
                break;
            case SdlInputRouter::Signal::Resume:
                SetPaused(engine, false);
                break;
            case SdlInputRouter::Signal::Resized:
                UpdateLayout();
                break;
            case SdlInputRouter::Signal::None:
                break;
        }
    }
    return true;
}

SdlGameWindow::TickResult SdlGameWindow::Tick(Engine& engine, const SdlFrameHook& afterFrame) {
    lastSteps_ = 0;
    if (stats_)
        stats_->Begin();
    if (!Pump(engine))
        return TickResult::Closed;
    if (engine.quitRequested())
        return TickResult::Quit;
    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed =
        static_cast<double>(now - lastTick_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastTick_ = now;
    if (paused_) {
        if (stats_)
            stats_->Paused();
        return TickResult::Running;
    }
    const int steps = clock_.Advance(elapsed);
    if (stats_)
        stats_->Stepping();
    for (int i = 0; i < steps; ++i) {
        engine.Step();
        ++lastSteps_;
        if (afterFrame)
            afterFrame(engine, *this);
        if (engine.quitRequested())
            return TickResult::Quit;
        // A window closed while the loop catches up on late frames closes before the next one:
        // the late frames would only play on behind a window the player has already shut.
        if (SDL_HasEvent(SDL_QUIT))
            break;
    }
    if (steps > 0) {
        if (stats_)
            stats_->Drawing();
        draw_->Draw(engine);
        if (stats_)
            stats_->Presenting();
        Present();
        if (stats_) {
            stats_->Presented();
            if (stats_->full())
                return TickResult::Quit;
        }
    }
    return TickResult::Running;
}

void SdlGameWindow::Present() {
    if (!draw_->drawsChangesOnly()) {
        SDL_RenderPresent(renderer_);
        return;
    }
    SDL_RenderFlush(renderer_);
    const DamageRegion& changed = draw_->changed();
    if (handOverAll_ || changed.all()) {
        SDL_UpdateWindowSurface(window_);
    } else if (!changed.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, changed.merged().data(),
                                     static_cast<int>(changed.merged().size()));
    }
    handOverAll_ = false;
    WaitForVsync();
}

// As SDL's software renderer waits when presenting with vsync: until a whole interval has passed
// since the last frame shown, the intervals kept in step with the first.
void SdlGameWindow::WaitForVsync() {
    if (!vsyncIntervalMs_)
        return;
    Uint32 now = SDL_GetTicks();
    if (lastVsync_ && now - lastVsync_ < vsyncIntervalMs_) {
        SDL_Delay(vsyncIntervalMs_ - (now - lastVsync_));
        now = SDL_GetTicks();
    }
    const Uint32 elapsed = now - lastVsync_;
    if (!lastVsync_ || elapsed > 1000)
        lastVsync_ = now;
    else
        lastVsync_ += elapsed / vsyncIntervalMs_ * vsyncIntervalMs_;
}

std::string SdlGameWindow::rendererName() const {
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name)
        return info.name;
    return "no";
}

void SdlGameWindow::Raise() {
    if (!window_)
        return;
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

int SdlGameWindow::Run(Engine& engine, const SdlFrameHook& afterFrame) {
    clock_.Reset();
    lastTick_ = SDL_GetPerformanceCounter();
    while (true) {
        const TickResult result = Tick(engine, afterFrame);
        if (result == TickResult::Quit || result == TickResult::Closed)
            break;
        if (paused_) {
            SDL_WaitEventTimeout(nullptr, 100);
            MainThread::RunPosted();
            if (backgroundTick_)
                backgroundTick_();
            continue;
        }
        // Sleep until the next step is due, to the microsecond: passes that find nothing due
        // would only read events again and again.
        if (!vsync_ || lastSteps_ == 0) {
            const double wait = clock_.untilNextStep();
            if (wait > 0.0)
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
    engine.Quit();
    return 0;
}

}  // namespace ac
