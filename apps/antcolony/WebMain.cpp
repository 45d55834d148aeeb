// The game in a browser page: the web build's entry point in place of main.cpp. It opens the same
// SDL window path as the desktop game (SdlGameWindow, SdlBackend), but the browser owns the loop:
// main() sets everything up and returns, and the page calls one pass of the window per display
// frame. The save folder lives on the browser's persistent storage (BrowserStorage); it is written
// back after every commit of the store and when the page is hidden or closed, with a quick copy
// of the save kept first for a page that ends before the write-back does. The rotating backups of
// the save are kept in that folder too, as on the desktop.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "AppOptions.h"
#include "Autotest.h"
#include "BrowserStorage.h"
#include "SaveCommands.h"
#include "content/GameScene.h"
#include "platform/DataFolder.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/SaveBackups.h"
#include "platform/SqlitePrefStore.h"
#include "platform/SystemClock.h"
#include "platform/UIWidgets.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlGameWindow.h"
#include "platform/sdl/SdlInputRouter.h"
#include "services/AdSettings.h"
#include "services/GameServices.h"
#include "services/LocalAdMediation.h"
#include "services/LocalAnalytics.h"
#include "state/SaveTransfer.h"

namespace {

using namespace ac;

// Everything the game needs while the page is open. It is never destroyed: the page ends the
// program, and the store has been flushed and written back by then.
struct WebGame {
    std::unique_ptr<SqlitePrefStore> prefs;
    SystemClock clock;
    std::unique_ptr<LocalAnalytics> analytics;
    std::unique_ptr<LocalAdMediation> ads;
    SdlBackend backend;
    std::unique_ptr<SdlGameWindow> window;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Autotest> autotest;
    std::uint64_t writtenCommits = 0;
    bool stopped = false;
};

WebGame* game = nullptr;

void WriteBackIfCommitted() {
    if (game->prefs->commitCount() == game->writtenCommits)
        return;
    game->writtenCommits = game->prefs->commitCount();
    BrowserStorage::KeepCopy(SaveTransfer::Export(game->prefs->values()));
    BrowserStorage::WriteBack();
}

void Stop() {
    if (game->stopped)
        return;
    game->stopped = true;
    emscripten_cancel_main_loop();
    game->engine->Quit();
    WriteBackIfCommitted();
}

// What the game's own passes cost in the page, in milliseconds of the main thread, for the page's
// frame-rate test: the browser's drawing (in its own process) and other programs on the machine
// come on top. A pass's steps end at its last step; the rest of the pass is drawing.
struct PassCost {
    double passes = 0.0;
    double steps = 0.0;
    double stepMs = 0.0;
    double drawMs = 0.0;
    double worstPassMs = 0.0;
};
PassCost passCost;
double passLastStepEnd = 0.0;

void Frame() {
    if (game->stopped)
        return;
    const double start = emscripten_get_now();
    passLastStepEnd = start;
    int steps = 0;
    const SdlFrameHook hook = [&steps](Engine& e, SdlFrameHost& host) {
        if (game->autotest->active())
            game->autotest->AfterFrame(e, host);
        ++steps;
        passLastStepEnd = emscripten_get_now();
    };
    if (game->window->Tick(*game->engine, hook) != SdlGameWindow::TickResult::Running) {
        Stop();
        return;
    }
    WriteBackIfCommitted();
    if (steps > 0) {
        const double end = emscripten_get_now();
        passCost.passes += 1.0;
        passCost.steps += steps;
        passCost.stepMs += passLastStepEnd - start;
        passCost.drawMs += end - passLastStepEnd;
        passCost.worstPassMs = std::max(passCost.worstPassMs, end - start);
    }
}

uint64_t FreshSeed() {
    std::random_device rd;
    return (static_cast<uint64_t>(rd()) << 32) ^ rd();
}

}  // namespace

// Called by the page. A hidden page gets no more frames, so the pause (quit time written, store
// committed) and the write-back happen here, at once, not in a later pass.
extern "C" EMSCRIPTEN_KEEPALIVE void antcolony_page_visible(int visible) {
    if (!game || game->stopped)
        return;
    game->window->SetPaused(*game->engine, visible == 0);
    WriteBackIfCommitted();
}

// Test hooks for the page's tests: frames run so far; a button's state and centre in page
// pixels of the canvas ({0 not shown | 1 shown | 2 can be pressed, x, y}, valid until the next
// call); a saved integer (or `fallback`) or text (or empty).
extern "C" EMSCRIPTEN_KEEPALIVE double antcolony_frame_count() {
    return game ? static_cast<double>(game->engine->clock().frameCount) : 0.0;
}

// The passes' cost since the last call: {passes that ran steps, steps, ms stepping, ms drawing
// and writing back, worst pass ms}; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const double* antcolony_pass_cost() {
    static double result[5];
    result[0] = passCost.passes;
    result[1] = passCost.steps;
    result[2] = passCost.stepMs;
    result[3] = passCost.drawMs;
    result[4] = passCost.worstPassMs;
    passCost = PassCost{};
    return result;
}

extern "C" EMSCRIPTEN_KEEPALIVE const float* antcolony_button(const char* name) {
    static float result[3];
    result[0] = result[1] = result[2] = 0.f;
    Button* button = game ? Button::FindByName(*game->engine, name) : nullptr;
    const auto* rect = button ? button->GetComponent<RectTransform>() : nullptr;
    if (!rect || !button->gameObject().activeInHierarchy())
        return result;
    const SDL_FPoint at = game->window->input().CanvasToWindow(rect->canvasRect().center());
    result[0] = button->interactable ? 2.f : 1.f;
    result[1] = at.x;
    result[2] = at.y;
    return result;
}

extern "C" EMSCRIPTEN_KEEPALIVE int antcolony_saved_int(const char* key, int fallback) {
    return game ? game->prefs->GetInt(key, fallback) : fallback;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* antcolony_saved_text(const char* key) {
    static std::string text;
    text = game ? game->prefs->GetString(key, "") : "";
    return text.c_str();
}

int main(int argc, char** argv) {
    SDL_SetMainReady();
    std::string error;
    const std::optional<AppOptions> parsed = AppOptions::Parse(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "antcolony: %s\n", error.c_str());
        return 2;
    }
    const AppOptions& options = *parsed;
    if (options.debugLog) {
        Debug::SetEcho(true);
    } else {
        Debug::SetEnabled(false);
    }

    game = new WebGame;
    const DataFolder folder =
        DataFolder::OpenOrExit(options.dataDir.value_or(std::string(BrowserStorage::kFolder)));
    if (options.exportSave || options.importSave) {
        std::fprintf(stderr,
                     "antcolony: a page has no files to export to or import from; "
                     "use the desktop game's --export-save and --import-save.\n");
        return 2;
    }
    SqlitePrefStore::Options storeOptions;
    storeOptions.backupFolder = folder.path() / SaveBackups::kFolderName;
    game->prefs = SqlitePrefStore::OpenOrExit(folder.prefsFile(), storeOptions);
    // The page ended before its last write-back finished: its quick copy holds what is missing.
    if (const std::string copy = BrowserStorage::NewerCopy(); !copy.empty()) {
        if (const std::string why = SaveTransfer::ApplyOnTop(*game->prefs, copy); why.empty())
            std::printf("antcolony: the last changes before the page closed were restored.\n");
        else
            std::fprintf(stderr, "antcolony: the page's copy of the save is refused: %s.\n",
                         why.c_str());
    }
    // index.html?arg=--restore-backup lists the backups in the console; ...&arg=N puts backup N
    // back (the save it replaces becomes the newest backup), and the game plays on with it. The
    // page's address loses its arguments, so that a reload does not restore it again.
    if (options.restoreBackup) {
        game->prefs.reset();
        RunSaveCommand(options, folder);
        game->prefs = SqlitePrefStore::OpenOrExit(folder.prefsFile(), storeOptions);
        EM_ASM(history.replaceState(null, "", location.pathname));
        BrowserStorage::KeepCopy(SaveTransfer::Export(game->prefs->values()));
        BrowserStorage::WriteBack();
    }
    Autotest::ApplySets(options.autotestSets, *game->prefs);
    game->analytics =
        std::make_unique<LocalAnalytics>(LocalAnalytics::FileIn(folder.path()), &game->clock);
    game->ads = std::make_unique<LocalAdMediation>(
        LocalAdMediation::FromSettings(AdSettings::Load(AdSettings::DefaultPath())));
    GameServices::Install(GameServices{game->analytics.get(), game->ads.get()});

    game->window = std::make_unique<SdlGameWindow>(game->backend);
    SdlWindowOptions wo;
    wo.sound = !options.mute;
    wo.highDpi = true;
    if (!game->window->Open(wo, &error)) {
        std::fprintf(stderr, "antcolony: cannot draw in the page (%s)\n", error.c_str());
        return 2;
    }
    if (options.assetsDir)
        Resources::SetRoot(*options.assetsDir);
    try {
        game->engine =
            std::make_unique<Engine>(EngineServices{game->prefs.get(), &game->backend, &game->clock,
                                                    options.seed ? *options.seed : FreshSeed()});
        GameScene::Register(game->engine->scenes());
        game->engine->scenes().LoadScene(GameScene::kBuildIndex);
    } catch (const ResourceError& e) {
        std::fprintf(stderr, "antcolony: %s\n", e.what());
        return 2;
    }
    game->autotest =
        std::make_unique<Autotest>(options.autotestSteps, options.framesOrDefault(), *game->prefs);
    BrowserStorage::WatchPage();
    // The browser calls Frame once per display frame; main returns at once and the game lives on.
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
