#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/DateTime.h"
#include "platform/Engine.h"
#include "platform/ManualClock.h"
#include "platform/MemoryPrefStore.h"
#include "platform/headless/HeadlessBackend.h"
#include "services/GameServices.h"
#include "support/RecordingAnalytics.h"
#include "support/RecordingNotifications.h"

namespace ac {

class Button;

struct GameHarnessOptions {
    // The store the game reads and writes; null gives the harness's own empty MemoryPrefStore.
    // A store passed in must outlive the harness.
    PrefStore* prefs = nullptr;
    uint64_t seed = 1;
    // The device's wall clock; unset keeps the ManualClock's default (2000-01-01 00:00 UTC).
    std::optional<DateTime> utcNow{};
    int zoneOffsetMinutes = 0;
    // Service doubles. Entries left null get the harness's own double where it has one (the
    // recording analytics and notifications); the others stay absent, so calls to them are
    // skipped.
    GameServices services{};
    // Load the game scene (build index 2) while constructing. Without it, LoadScene opens any
    // of the app's scenes (the splash, loader and game scenes are all registered).
    bool loadGameScene = true;
    // Frames stepped after the frame that loads the scene. With 1 every component has had its
    // Start; with 0 the scene is built and awake but nothing has started yet.
    int framesAfterLoad = 1;
    // Move the wall clock on by 1/60 s with each frame, as a real device's clock does.
    bool advanceClockWithFrames = true;
    // Mark the upgrade-button lessons (SPEED, WORKER, STRENGTH) as done in the store before the
    // scene boots, where the store holds no value for them, so that a test of something else
    // meets no lesson overlay over the upgrade buttons. Tests of the tutorial clear it.
    bool buttonLessonsDone = true;
};

// Boots the game headlessly, the way the app does, with doubles for everything outside: a
// memory store (or the one given), the headless backend, a manual wall clock and recording
// service doubles. It steps frames, presses buttons by name, pauses, resumes and quits. Read the
// controllers through their published instances (GameController::Instance, GameData::instance...).
//
// The debug log is on and captured while the harness lives (Debug::Contains, Debug::captured);
// it starts empty.
//
//   MemoryPrefStore store;
//   store.SetInt("total_gold", 500);
//   GameHarnessOptions o;
//   o.prefs = &store;
//   GameHarness h(o);                 // game scene loaded, every Start has run
//   ASSERT_TRUE(h.PressButton("SpeedButton"));
//   h.StepSeconds(3);
//   EXPECT_EQ(h.analytics().Count("VX_F1_Quarter_Completed"), 0);
//
// One harness at a time: the controllers' published instances are class-wide, so a second live
// harness would see the first one's controllers. A nested harness fails the test.
class GameHarness {
public:
    explicit GameHarness(GameHarnessOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    Engine& engine() { return *engine_; }
    PrefStore& prefs() { return *prefs_; }
    HeadlessBackend& backend() { return backend_; }
    ManualClock& clock() { return clock_; }
    RecordingAnalytics& analytics() { return analytics_; }
    RecordingNotifications& notifications() { return notifications_; }

    // --- time ---
    void Step(int frames = 1);
    // Whole frames at 60 per second, rounded to the nearest frame.
    void StepSeconds(double seconds);
    // Steps until pred holds (checked after each frame) or maxFrames have passed; true if it held.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames);
    // For answers of real worker threads (a loopback server): until pred holds, waits for a
    // worker to hand something back to the main thread (up to 2 s each time) and steps one
    // frame, at most maxWaits times; true if it held. Frames never wait on a worker themselves.
    bool StepUntilAnswered(const std::function<bool()>& pred, int maxWaits = 20);
    // Moves the wall clock only, as when the device lies in a drawer; no frame runs.
    void AdvanceClock(double seconds) { clock_.AdvanceSeconds(seconds); }

    // --- scenes ---
    // Loads the game scene (again), as a world switch does: the current scene goes at the end
    // of the next frame, the new one is built, then framesAfterLoad frames run.
    void LoadGameScene();
    // Loads the scene with that build index (0 splash, 1 loader, 2 game) at the end of the next
    // frame, which is stepped; nothing more runs.
    void LoadScene(int buildIndex);
    int activeScene() const { return engine_->scenes().activeSceneIndex(); }

    // --- interface ---
    enum class ButtonState { Missing, Inactive, NotInteractable, Ready };
    // The state of the button on the object with that name (an active one first when several
    // share the name). Does not fail the test.
    ButtonState QueryButton(std::string_view name) const;
    // Clicks the button on the object with that name: its listeners run at once, in the order
    // added, as a click in a frame's input phase would run them. Fails the test with a message
    // naming the button, and returns false, when it is missing, inactive or not interactable.
    bool PressButton(std::string_view name);
    Button* FindButton(std::string_view name) const;
    GameObject* Find(std::string_view name) const { return engine_->FindObject(name); }
    // The text of the label on the object with that name; a marker naming what is missing (which
    // no expected text equals) when there is no such object or it has no label.
    std::string LabelText(std::string_view name) const;
    // Whether the object with that name is there and active in the hierarchy.
    bool IsShown(std::string_view name) const;
    // The first object of that name that is shown (active in the hierarchy): what a player can
    // see, whether hidden copies of pooled templates wait in the scene or not.
    GameObject* FindShown(std::string_view name) const {
        for (GameObject* g : engine_->objects()) {
            if (!g->destroyPending() && g->activeInHierarchy() && g->name() == name)
                return g;
        }
        return nullptr;
    }

    // --- application ---
    void Pause() { engine_->Pause(true); }
    void Resume() { engine_->Pause(false); }
    void Quit() { engine_->Quit(); }

    // Live components of type T (not on objects waiting to be destroyed).
    template <class T>
    int CountLive() const {
        int n = 0;
        for (GameObject* g : engine_->objects()) {
            if (!g || g->destroyPending() || !g->life()->alive)
                continue;
            for (const auto& c : g->components()) {
                if (c->life()->alive && dynamic_cast<T*>(c.get()))
                    ++n;
            }
        }
        return n;
    }

private:
    void AdvanceClockOneFrame();

    GameHarnessOptions options_;
    MemoryPrefStore ownPrefs_;
    PrefStore* prefs_;
    HeadlessBackend backend_;
    ManualClock clock_;
    RecordingAnalytics analytics_;
    RecordingNotifications notifications_;
    GameServices previousServices_;
    DateTime clockBase_;
    DateTime clockExpected_;
    std::int64_t clockFrames_ = 0;
    std::unique_ptr<Engine> engine_;
};

std::string_view ToString(GameHarness::ButtonState state);

}  // namespace ac
