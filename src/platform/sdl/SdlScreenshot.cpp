/*
 * Steps the engine in a plain loop, handing it the queued SDL events before each step, and draws
 * once after the loop, so the frames between cost no drawing.
 */
#include "platform/sdl/SdlScreenshot.h"

#include "platform/Engine.h"

namespace ac {

SdlScreenshot::SdlScreenshot(SdlBackend& backend, int width, int height)
    : backend_(backend), offscreen_(width, height), renderer_(offscreen_.renderer()) {
    renderer_.DrawTrianglesInto(offscreen_.surface(), nullptr);
    // The same fit as the renderer's, so pointer positions and the reported screen size agree with
    // the picture.
    const SDL_Rect game = SdlRenderer::FitViewport(width, height);
    input_.SetLayout(game, 1.f, 1.f, width, height);
    backend_.SetScreenSize(game.w, game.h);
    eventsStarted_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

SdlScreenshot::~SdlScreenshot() {
    // SDL counts subsystem starts, so only a start that succeeded is undone.
    if (eventsStarted_)
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

int SdlScreenshot::Run(Engine& engine, int frames, const std::filesystem::path& file,
                       std::string* error, const SdlFrameHook& afterFrame) {
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) {
        SDL_Event e;
        while (eventsStarted_ && SDL_PollEvent(&e)) {
            if (input_.Handle(e, engine) == SdlInputRouter::Signal::Quit)
                engine.Quit();
        }
        if (engine.quitRequested())
            break;
        engine.Step();
        if (afterFrame)
            afterFrame(engine, *this);
    }
    // Reached after an early quit or with zero frames too, so a picture is still written.
    renderer_.Draw(engine);
    return offscreen_.SavePng(file, error) ? 0 : 1;
}

}  // namespace ac
