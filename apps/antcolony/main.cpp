// The game in a window (SDL2), or a screenshot of it without one.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "AppOptions.h"
#include "Autotest.h"
#include "SaveCommands.h"
#include "app/SceneIndex.h"
#include "content/LoaderScene.h"
#include "platform/DataFolder.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/SaveBackups.h"
#include "platform/SqlitePrefStore.h"
#include "platform/SystemClock.h"
#include "platform/sdl/FrameStats.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlGameWindow.h"
#include "platform/sdl/SdlScreenshot.h"
#include "services/AdSettings.h"
#include "services/GameServices.h"
#include "services/HttpRemoteConfig.h"
#include "services/LibnotifyDesktop.h"
#include "services/LocalAdMediation.h"
#include "services/LocalAnalytics.h"
#include "services/LocalNotificationScheduler.h"
#include "services/LocalPush.h"
#include "services/LocalReviewService.h"
#include "services/PingService.h"
#include "services/ServiceSettings.h"
#include "services/StoreSettings.h"

namespace {

// Printed in two cases: alone when no display variable is set, and with the window's own error in
// brackets when opening the window fails.
constexpr const char* kNeedsDisplay =
    "antcolony needs a display (DISPLAY or WAYLAND_DISPLAY is not set, or no window could be "
    "opened); without one, take a screenshot with `antcolony --screenshot FILE.png --frames N` "
    "or run the simulator `antcolony-sim`";

// One variable that is set and not empty is enough; an empty one counts as unset. SDL_VIDEODRIVER
// is on the list so that a run with an explicitly chosen SDL driver passes without an X11 or
// Wayland display.
bool HasDisplay() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(var);
        if (v && *v)
            return true;
    }
    return false;
}

// Joins two 32-bit draws into one seed: the first becomes the high half, the second the low half,
// so draws of 1 and 2 give 0x100000002. The cast must come before the shift, since shifting a
// 32-bit value by 32 is undefined.
uint64_t FreshSeed() {
    std::random_device rd;
    return (static_cast<uint64_t>(rd()) << 32) ^ rd();
}

}  // namespace

// Exit codes: 2 for bad options, no usable window or a resource error, 1 when the offscreen target
// cannot be made; otherwise the code of the save command, the run or the autotest. The order of
// the locals matters: services, engine and window hold pointers to objects declared above them,
// and destruction runs in reverse.
int main(int argc, char** argv) {
    using namespace ac;
    // Needed because SDL_MAIN_HANDLED keeps SDL from wrapping main; it has to precede SDL's
    // initialisation.
    SDL_SetMainReady();
    std::string error;
    const std::optional<AppOptions> parsed = AppOptions::Parse(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "antcolony: %s\n\n%s", error.c_str(), AppOptions::Usage());
        return 2;
    }
    const AppOptions& options = *parsed;
    // Help and version are answered before the data folder is opened, so they touch no save.
    if (options.help) {
        std::fputs(AppOptions::Usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("antcolony %s\n", ANTCOLONY_VERSION);
        return 0;
    }
    // Handled before the display check, so save commands also work on a machine without a screen,
    // and before this function opens the store on the same folder.
    if (options.saveCommand()) {
        const DataFolder folder = DataFolder::OpenOrExit(options.dataDir);
        return RunSaveCommand(options, folder);
    }
    const bool screenshot = options.screenshot.has_value();
    if (!screenshot && !HasDisplay()) {
        std::fprintf(stderr, "%s\n", kNeedsDisplay);
        return 2;
    }
    // SDL reads this hint when its video subsystem starts, so it has to be set before the backend
    // and the offscreen target below are created.
    if (screenshot)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (options.debugLog) {
        // The loader switches the log off for the run; a developer who asked for it keeps it.
        Debug::SetEcho(true);
        Debug::SetKeepOn(true);
    }

    // Declared before the store, so the folder object is still there while the store closes at the
    // end of main.
    const DataFolder folder = DataFolder::OpenOrExit(options.dataDir);
    SqlitePrefStore::Options storeOptions;
    storeOptions.backupFolder = folder.path() / SaveBackups::kFolderName;
    std::unique_ptr<SqlitePrefStore> prefs =
        SqlitePrefStore::OpenOrExit(folder.prefsFile(), storeOptions);
    // Applied before the engine exists, so the first scene already starts from these values.
    Autotest::ApplySets(options.autotestSets, *prefs);

    // The services' identifiers, tokens and addresses; what is wrong in the file is said at
    // once, and the field keeps its default.
    ServiceSettings settings = ServiceSettings::Load(ServiceSettings::DefaultPath());
    for (const std::string& problem : settings.problems)
        std::fprintf(stderr, "antcolony: services settings: %s\n", problem.c_str());
    ServiceSettings::Install(settings);

    SystemClock clock;
    LocalAnalytics analytics(LocalAnalytics::FileIn(folder.path()), &clock,
                             settings.eventLogMaxBytes, settings.eventLogKeepFiles);
    LocalAdMediation::Options adOptions =
        LocalAdMediation::FromSettings(AdSettings::Load(AdSettings::DefaultPath()));
    // The command line wins over the consent status from the ad settings file.
    if (options.autotestConsent)
        adOptions.consentStatus = *options.autotestConsent;
    LocalAdMediation ads(adOptions);
    LocalReviewService review;
    HttpRemoteConfig remoteConfig(settings.remoteSettingsUrl, settings.remoteTimeoutSeconds, clock);
    LibnotifyDesktop notificationBubbles("Vantorel Colony");
    LibnotifyDesktop pushBubbles("Vantorel Colony");
    // With desktop notifications switched off the scheduler gets a null pointer instead of a
    // bubble; the push service below is treated the same way.
    LocalNotificationScheduler notifications(
        LocalNotificationScheduler::FileIn(folder.path()), clock,
        settings.desktopNotifications ? &notificationBubbles : nullptr);
    LocalPush push(LocalPush::FileIn(folder.path()),
                   settings.desktopNotifications ? &pushBubbles : nullptr);
    LocalPings pings;
    // Hands out addresses of locals of main, which is why an empty set is installed again before
    // the normal return.
    GameServices::Install(
        GameServices{&analytics, &ads, &review, &remoteConfig, &notifications, &push, &pings});

    SdlBackend backend;
    backend.SetMarketWebBase(StoreSettings::Load(StoreSettings::DefaultPath()).marketWebBase);
    std::unique_ptr<SdlGameWindow> window;
    std::unique_ptr<SdlScreenshot> shot;
    if (screenshot) {
        shot = std::make_unique<SdlScreenshot>(backend, options.width, options.height);
        if (!shot->ok()) {
            std::fprintf(stderr, "antcolony: cannot draw offscreen: %s\n", shot->error().c_str());
            return 1;
        }
    } else {
        window = std::make_unique<SdlGameWindow>(backend);
        SdlWindowOptions wo;
        wo.width = options.width;
        wo.height = options.height;
        wo.sound = !options.mute;
        if (!window->Open(wo, &error)) {
            std::fprintf(stderr, "%s (%s)\n", kNeedsDisplay, error.c_str());
            return 2;
        }
        // Due notifications show while the game waits minimised; a click on one brings the
        // window back, and the game's resume finds which notification it was.
        window->SetBackgroundTick([&notifications] { notifications.ShowDue(); });
        // The callback holds a plain pointer to the window, which is destroyed before the
        // scheduler; it is cleared after the run for that reason.
        notifications.SetOnOpened([w = window.get()] { w->Raise(); });
        // Missing sound is only reported; the game goes on silently.
        if (!options.mute && !window->soundOpen()) {
            std::fprintf(stderr, "antcolony: no sound (%s)\n", window->soundError().c_str());
        }
    }

    if (options.assetsDir)
        Resources::SetRoot(*options.assetsDir);

    int code = 0;
    // A missing or broken model file is a fault of the installation: say which file, and stop.
    try {
        // The engine lives inside the try block, so it is gone before the services are uninstalled
        // below. The seed is chosen by whether one was given, not by its value, so a given seed of
        // 0 is used as it is.
        Engine engine(EngineServices{prefs.get(), &backend, &clock,
                                     options.seed ? *options.seed : FreshSeed()});
        RegisterAppScenes(engine.scenes());
        engine.scenes().LoadScene(SceneIndex::kSplash);

        Autotest autotest(options.autotestSteps, options.framesOrDefault(), *prefs);
        // Stays empty without autotest steps, so an ordinary run has no work after each frame.
        SdlFrameHook hook;
        if (autotest.active()) {
            hook = [&autotest](Engine& e, SdlFrameHost& host) { autotest.AfterFrame(e, host); };
        }
        if (shot) {
            // With 600 frames asked for, an active autotest gets a limit of 1000600, so the frame
            // count does not cut its steps short.
            const int frames = options.framesOrDefault() +
                               (autotest.active() ? 1000000 : 0);  // the hook's quit ends it
            code = shot->Run(engine, frames, *options.screenshot, &error, hook);
            if (code != 0)
                std::fprintf(stderr, "antcolony: %s\n", error.c_str());
            // A run that ends by its frame count has not asked the engine to quit, so that is done
            // here; the check avoids a second quit when the autotest has already requested one.
            if (!engine.quitRequested())
                engine.Quit();
        } else {
            std::optional<FrameStats> stats;
            if (options.frameStats) {
                // Declared outside the if, because the window keeps a pointer to it during Run and
                // the summary is printed afterwards.
                stats.emplace(static_cast<size_t>(*options.frameStats));
                window->SetFrameStats(&*stats);
            }
            code = window->Run(engine, hook);
            if (stats)
                std::printf("%s\n", stats->Summary(window->rendererName()).c_str());
        }
        // The autotest's result counts only after a run that succeeded, so it cannot hide an
        // earlier failure code.
        if (code == 0)
            code = autotest.exitCode();
    } catch (const ResourceError& e) {
        std::fprintf(stderr, "antcolony: %s\n", e.what());
        code = 2;
    }
    // Reached after a resource error too, since the catch above only sets the code.
    notifications.SetOnOpened({});
    GameServices::Install(GameServices{});
    return code;
}
