#pragma once

#include <filesystem>
#include <string>

#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlFrameHost.h"
#include "platform/sdl/SdlInputRouter.h"
#include "platform/sdl/SdlOffscreen.h"
#include "platform/sdl/SdlRenderer.h"

namespace ac {

// Runs the game without a display and keeps one frame as a PNG file: the frames are stepped as
// fast as they go, SDL events that a frame hook pushes are routed to the game as a window's would
// be, and the last frame is drawn by the software renderer into an offscreen image.
class SdlScreenshot : public SdlFrameHost {
public:
    SdlScreenshot(SdlBackend& backend, int width, int height);
    ~SdlScreenshot() override;
    SdlScreenshot(const SdlScreenshot&) = delete;
    SdlScreenshot& operator=(const SdlScreenshot&) = delete;

    bool ok() const { return offscreen_.ok(); }
    const std::string& error() const { return offscreen_.error(); }

    // Steps `frames` frames, draws the last and writes it. Returns 0, or 1 when the file could
    // not be written (`error` says why). Stops early if the game quits.
    int Run(Engine& engine, int frames, const std::filesystem::path& file, std::string* error,
            const SdlFrameHook& afterFrame = {});

    const SdlInputRouter& input() const override { return input_; }
    Uint32 windowId() const override { return 0; }
    SdlOffscreen& offscreen() { return offscreen_; }
    SdlRenderer& renderer() { return renderer_; }

private:
    SdlBackend& backend_;
    SdlOffscreen offscreen_;
    SdlRenderer renderer_;
    SdlInputRouter input_;
    bool eventsStarted_ = false;
};

}  // namespace ac
