// The window loop on SDL's dummy video driver: events pause, resume and quit the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/RectTransform.h"
#include "platform/UIWidgets.h"
#include "platform/sdl/FrameStats.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlGameWindow.h"
#include "platform/sdl/SdlOffscreen.h"
#include "platform/sdl/SdlRenderer.h"
#include "support/GameHarness.h"

namespace ac {
namespace {

// Records what the engine tells every component about pausing and quitting.
class LifecycleProbe : public Component {
public:
    std::vector<bool> pauses;
    bool quit = false;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    void OnApplicationQuit() override { quit = true; }
};

void Push(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
}

class SdlGameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SdlWindowOptions options;
        options.sound = false;
        options.width = 400;  // wider than 9:16: the game is letterboxed
        options.height = 600;
        std::string error;
        ASSERT_TRUE(window_.Open(options, &error)) << error;
        probe_ = &harness_.engine().CreateObject("Probe").AddComponent<LifecycleProbe>();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    GameHarness harness_;
    SdlBackend backend_;
    SdlGameWindow window_{backend_};
    LifecycleProbe* probe_ = nullptr;
};

TEST_F(SdlGameWindowTest, TheGameSeesOnlyThePortraitPartOfTheWindowAsItsScreen) {
    EXPECT_EQ(backend_.screenHeight(), 600);
    EXPECT_EQ(backend_.screenWidth(), 338);  // 600 x 9 / 16, rounded
}

// Without a GPU renderer the window is drawn by SDL's software renderer into the window's
// surface, and the game fills its triangles into that surface itself: the picture is the one
// SDL's own fill gives (the same tolerance as the offscreen comparison: at most 0.05% of the
// pixels differ, by at most 2 colour levels).
TEST_F(SdlGameWindowTest, ASoftwareWindowShowsWhatSdlsOwnFillDraws) {
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(window_.window()), &info), 0);
    if (std::string(info.name) != "software")
        GTEST_SKIP() << "the window has a GPU renderer: " << info.name;
    harness_.Step(30);
    ASSERT_EQ(window_.Tick(harness_.engine()), SdlGameWindow::TickResult::Running);
    SDL_Surface* shown = SDL_GetWindowSurface(window_.window());
    ASSERT_NE(shown, nullptr);
    std::vector<uint8_t> windowRgba(static_cast<size_t>(shown->w) * shown->h * 4);
    ASSERT_EQ(
        SDL_ConvertPixels(shown->w, shown->h, shown->format->format, shown->pixels, shown->pitch,
                          SDL_PIXELFORMAT_RGBA32, windowRgba.data(), shown->w * 4),
        0);
    SdlOffscreen off(shown->w, shown->h);
    ASSERT_TRUE(off.ok()) << off.error();
    SdlRenderer bySdl(off.renderer());
    bySdl.Draw(harness_.engine());
    bySdl.Draw(harness_.engine());
    SDL_RenderFlush(off.renderer());
    ASSERT_GT(bySdl.stats().triangles, 100u);
    const std::vector<uint8_t> want = off.ReadRgba();
    int differing = 0, levels = 0;
    for (size_t i = 0; i < want.size(); i += 4) {
        int most = 0;
        for (size_t k = 0; k < 3; ++k)
            most = std::max(most, std::abs(int(want[i + k]) - int(windowRgba[i + k])));
        differing += most > 0 ? 1 : 0;
        levels = std::max(levels, most);
    }
    EXPECT_LE(differing, shown->w * shown->h / 2000);
    EXPECT_LE(levels, 2);
}

TEST_F(SdlGameWindowTest, MinimisingPausesAndNoFrameRunsUntilItComesBack) {
    const int64_t start = harness_.engine().clock().frameCount;
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    Push(SDL_QUIT);
    EXPECT_EQ(window_.Run(harness_.engine()), 0);
    EXPECT_EQ(probe_->pauses, std::vector<bool>{true});
    EXPECT_EQ(harness_.engine().clock().frameCount, start);
    EXPECT_TRUE(probe_->quit) << "closing the window quits the game";
    EXPECT_TRUE(harness_.engine().quitRequested());
}

TEST_F(SdlGameWindowTest, LosingAndRegainingFocusPausesAndResumesThenFramesRun) {
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    int frames = 0;
    const int code = window_.Run(harness_.engine(), [&](Engine&, SdlFrameHost&) {
        if (++frames == 3)
            Push(SDL_QUIT);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(probe_->pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(frames, 3) << "the quit is seen before the next frame";
    EXPECT_TRUE(probe_->quit);
}

// Presses the left button at a window point and lets it go.
void Click(Uint32 windowId, const SDL_FPoint& at) {
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(at.x);
        e.button.y = static_cast<Sint32>(at.y);
        SDL_PushEvent(&e);
    }
}

TEST_F(SdlGameWindowTest, TheClickThatBringsAPausedWindowBackOnlyResumesIt) {
    Button* button = Button::FindByName(harness_.engine(), "SettingsButton");
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    button->AddListener([&clicks] { ++clicks; });
    const SDL_FPoint at = window_.input().CanvasToWindow(
        button->GetComponent<RectTransform>()->canvasRect().center());
    // Away, then back by a click on the button: the focus comes first, then the press.
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    Click(window_.windowId(), at);
    int frames = 0, afterRefocus = -1, afterVeil = -1;
    window_.Run(harness_.engine(), [&](Engine&, SdlFrameHost&) {
        switch (++frames) {
            case 5:  // paused again; a click on the veil resumes
                afterRefocus = clicks;
                Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
                Click(window_.windowId(), at);
                break;
            case 10:  // playing: the next click is the player's
                afterVeil = clicks;
                Click(window_.windowId(), at);
                break;
            case 15:
                Push(SDL_QUIT);
                break;
        }
    });
    EXPECT_EQ(afterRefocus, 0) << "the click that brought the window back reached the game";
    EXPECT_EQ(afterVeil, 0) << "the click on the veil reached the game";
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe_->pauses, (std::vector<bool>{true, false, true, false}));
}

TEST_F(SdlGameWindowTest, AQuitAskedByTheGameEndsTheLoop) {
    int frames = 0;
    const int code = window_.Run(harness_.engine(), [&](Engine& engine, SdlFrameHost&) {
        if (++frames == 2)
            engine.Quit();  // as the back key does through the game
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(frames, 2);
    EXPECT_TRUE(probe_->quit);
}

TEST_F(SdlGameWindowTest, MeasuringFramesEndsTheGameAfterTheAskedDrawnFrames) {
    FrameStats stats(5);
    window_.SetFrameStats(&stats);
    int frames = 0;
    EXPECT_EQ(window_.Run(harness_.engine(), [&](Engine&, SdlFrameHost&) { ++frames; }), 0);
    EXPECT_EQ(stats.count(), 5u);
    EXPECT_GE(frames, 5) << "each drawn pass runs at least one frame";
    EXPECT_TRUE(probe_->quit) << "the game quits (and saves) as when the window closes";
    EXPECT_GT(stats.WorkQuantile(1.0), 0.0);
    EXPECT_NE(stats.Summary(window_.rendererName()).find("5 drawn frames"), std::string::npos);
}

TEST(SdlGameWindowRenderer, AGlThatRasterisesOnTheProcessorIsToldFromAGpu) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    for (const Case& c :
         {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
          Case{"Mesa DRI Intel(R) HD Graphics (Software Rasterizer)", true},
          Case{"GDI Generic", true}, Case{"Apple Software Renderer", true},
          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
          Case{"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
          Case{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
          Case{"virgl", false}, Case{"", false}}) {
        EXPECT_EQ(SdlGameWindow::DrawsOnTheProcessor(c.glRenderer), c.software) << c.glRenderer;
    }
}

TEST(FrameStatsTest, QuantilesAndRateOfTheDrawnFrames) {
    FrameStats stats(4);
    // Work 1, 4, 2, 3 ms, the passes ending 20 ms apart; a fifth pass is past capacity.
    double at = 7.0;
    for (double ms : {1.0, 4.0, 2.0, 3.0, 9.0}) {
        at += 0.020;
        FrameStats::Sample s;
        s.workSeconds = ms / 1000.0;
        s.drawSeconds = ms / 2000.0;
        s.endedAt = at;
        stats.Add(s);
    }
    EXPECT_TRUE(stats.full());
    struct Case {
        double q, ms;
    };
    for (const Case& c :
         {Case{0.0, 1.0}, Case{0.25, 1.0}, Case{0.5, 2.0}, Case{0.95, 4.0}, Case{1.0, 4.0}}) {
        EXPECT_DOUBLE_EQ(stats.WorkQuantile(c.q) * 1000.0, c.ms) << "quantile " << c.q;
    }
    EXPECT_NEAR(stats.FramesPerSecond(), 50.0, 1e-9);
    EXPECT_EQ(stats.Summary("software"),
              "frame stats (software renderer): 4 drawn frames, 50.0 a second; work per frame "
              "median 2.00 ms, 95th percentile 4.00 ms, max 4.00 ms; median 12% of the 16.7 ms "
              "budget; medians of its steps 0.00 ms, drawing 1.00 ms, presenting 0.00 ms");
    FrameStats one(3);
    EXPECT_EQ(one.WorkQuantile(0.5), 0.0) << "no passes measured";
    FrameStats::Sample s;
    s.workSeconds = 0.001;
    s.endedAt = 1.0;
    one.Add(s);
    EXPECT_EQ(one.FramesPerSecond(), 0.0) << "a rate needs two passes";
}

// Clocks the test moves by hand: processor time advances only while the process works, the
// steady clock also while it waits.
double fakeProcessor = 0.0;
double fakeSteady = 0.0;
double FakeProcessor() {
    return fakeProcessor;
}
double FakeSteady() {
    return fakeSteady;
}
void Work(double ms) {
    fakeProcessor += ms / 1000.0;
    fakeSteady += ms / 1000.0;
}
void Wait(double ms) {
    fakeSteady += ms / 1000.0;
}

TEST(FrameStatsTest, AFramesWorkIsTheProcessorTimeSinceTheLastDrawnFrameAndNoWaiting) {
    fakeProcessor = 100.0;
    fakeSteady = 50.0;
    FrameStats stats(3, &FakeProcessor, &FakeSteady);
    Work(30.0);  // loading before the first pass is no frame's work

    // A drawn pass: events, one step, the drawing, a hand-over that waits for vsync and for the
    // display server to take the picture.
    auto drawnPass = [&](double step, double draw, double present) {
        stats.Begin();
        Work(0.1);
        stats.Stepping();
        Work(step);
        stats.Drawing();
        Work(draw);
        stats.Presenting();
        Work(present);
        Wait(9.0);
        stats.Presented();
    };
    drawnPass(0.5, 4.0, 0.4);
    // Passes that find no step due read events, sleep until one is, and bring their work to the
    // next drawn frame; so does the sound's thread working meanwhile.
    for (int i = 0; i < 3; ++i) {
        stats.Begin();
        Work(0.2);
        stats.Stepping();
        Wait(1.0);
    }
    Work(0.3);
    drawnPass(0.5, 6.0, 0.4);
    // Paused: what the process does then is no frame's work.
    stats.Begin();
    stats.Paused();
    Work(50.0);
    Wait(1000.0);
    drawnPass(1.5, 5.0, 0.4);

    ASSERT_EQ(stats.count(), 3u);
    EXPECT_NEAR(stats.WorkQuantile(0.0) * 1000.0, 5.0, 1e-9);  // 0.1 + 0.5 + 4 + 0.4
    EXPECT_NEAR(stats.WorkQuantile(0.5) * 1000.0, 7.0, 1e-9);  // 0.1 + 1.5 + 5 + 0.4
    EXPECT_NEAR(stats.WorkQuantile(1.0) * 1000.0, 7.9, 1e-9);  // 0.6 + 0.3 + 0.1 + 0.5 + 6 + 0.4
    EXPECT_NEAR(stats.StepQuantile(1.0) * 1000.0, 1.5, 1e-9);
    EXPECT_NEAR(stats.DrawQuantile(0.5) * 1000.0, 5.0, 1e-9);
    EXPECT_NEAR(stats.PresentQuantile(1.0) * 1000.0, 0.4, 1e-9) << "the waits are not work";
}

}  // namespace
}  // namespace ac
