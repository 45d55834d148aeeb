/*
 * Boots the engine over test doubles, steps it frame by frame and puts the process-wide state back
 * afterwards. The constructor installs the services, the debug capture and the saved keys before
 * it creates the engine, so that they are in place when a scene loads. The stepping and loading
 * helpers all run their frames through Step, which moves the manual clock along with the engine. A
 * press by name goes through QueryButton first, so a click happens only on a button that is ready.
 */
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "content/LoaderScene.h"
#include "platform/Debug.h"
#include "platform/Input.h"
#include "platform/MainThread.h"
#include "platform/UIWidgets.h"
#include "state/SaveKeys.h"

namespace ac {

namespace {
int g_liveHarnesses = 0;
}

GameHarness::GameHarness(GameHarnessOptions options)
    : options_(std::move(options)),
      prefs_(options_.prefs ? options_.prefs : &ownPrefs_),
      previousServices_(GameServices::Current()) {
    // ADD_FAILURE does not stop the constructor, so a nested harness is still built, and its
    // destructor takes its own count back.
    if (++g_liveHarnesses > 1) {
        ADD_FAILURE() << "a GameHarness is already running; make one at a time";
    }
    if (options_.utcNow)
        clock_.SetUtcNow(*options_.utcNow);
    clock_.SetOffsetMinutes(options_.zoneOffsetMinutes);

    // Answers of workers left over from an earlier test must not reach this one.
    MainThread::Clear();
    // The gaps are filled in a copy. The doubles are members of this harness, so the destructor
    // has to reinstall the previous services before they go.
    GameServices services = options_.services;
    if (!services.analytics)
        services.analytics = &analytics_;
    if (!services.notifications)
        services.notifications = &notifications_;
    GameServices::Install(services);

    Debug::SetEnabled(true);
    Debug::SetCapture(true);
    Debug::ClearCaptured();
    Input::Reset();

    if (options_.buttonLessonsDone) {
        for (auto key : {SaveKeys::IsSpeedGuidanceCompleted, SaveKeys::IsWorkerGuidanceCompleted,
                         SaveKeys::IsPowerGuidanceCompleted}) {
            // A value the test stored stays as it is, even 0.
            if (!prefs_->HasKey(key))
                prefs_->SetInt(key, 1);
        }
    }
    engine_ = std::make_unique<Engine>(EngineServices{prefs_, &backend_, &clock_, options_.seed});
    RegisterAppScenes(engine_->scenes());
    if (options_.loadGameScene)
        LoadGameScene();
}

GameHarness::~GameHarness() {
    // Components unpublish while the engine goes; the services they call must still be there.
    engine_.reset();
    MainThread::Clear();
    GameServices::Install(previousServices_);
    Input::Reset();
    Debug::SetCapture(false);
    Debug::ClearCaptured();
    --g_liveHarnesses;
}

void GameHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine_->Step();
        if (options_.advanceClockWithFrames)
            AdvanceClockOneFrame();
    }
}

void GameHarness::AdvanceClockOneFrame() {
    // Counted in whole frames from the last moment the test set, so that 60 frames are exactly
    // one second of wall clock however many frames are stepped.
    if (clock_.UtcNow() != clockExpected_) {
        // The clock is not where the last frame left it, so the test has moved it: counting starts
        // afresh from the new moment.
        clockBase_ = clock_.UtcNow();
        clockFrames_ = 0;
    }
    ++clockFrames_;
    // Multiplying before dividing keeps the rounding from adding up. If a second had 10,000,000
    // ticks, three frames would give 500,000, while adding a truncated 166,666 three times would
    // give 499,998.
    const std::int64_t ticks = clockFrames_ * DateTime::TicksPerSecond / 60;
    clockExpected_ = DateTime::FromTicks(clockBase_.Ticks() + ticks, DateTimeKind::Utc);
    clock_.SetUtcNow(clockExpected_);
}

void GameHarness::StepSeconds(double seconds) {
    // The cast truncates, so the added half rounds to the nearest frame: 0.02 s is 1.2 frames,
    // becomes 1.7 and steps 1.
    Step(static_cast<int>(seconds / FrameClock::kFrameSeconds + 0.5));
}

bool GameHarness::StepUntilAnswered(const std::function<bool()>& pred, int maxWaits) {
    // The test comes before the wait, so a condition that already holds costs no wait and no
    // frame.
    for (int i = 0; i < maxWaits && !pred(); ++i) {
        MainThread::WaitForPosted(std::chrono::milliseconds(2000));
        Step();
    }
    // pred is asked again even when it has just ended the loop, so it must bear being called
    // twice.
    return pred();
}

bool GameHarness::StepUntil(const std::function<bool()>& pred, int maxFrames) {
    // A frame runs before the first check, so a condition that holds from the start still costs
    // one. With maxFrames 0 the result is false and pred is never asked.
    for (int i = 0; i < maxFrames; ++i) {
        Step();
        if (pred())
            return true;
    }
    return false;
}

void GameHarness::LoadGameScene() {
    engine_->scenes().LoadScene(GameScene::kBuildIndex);
    Step();  // the load happens at the end of this frame
    Step(options_.framesAfterLoad);
}

void GameHarness::LoadScene(int buildIndex) {
    engine_->scenes().LoadScene(buildIndex);
    Step();
}

Button* GameHarness::FindButton(std::string_view name) const {
    return Button::FindByName(*engine_, name);
}

std::string GameHarness::LabelText(std::string_view name) const {
    const GameObject* object = Find(name);
    if (!object)
        return "<no object " + std::string(name) + ">";
    const Label* label = object->GetComponent<Label>();
    return label ? label->text : "<no label on " + std::string(name) + ">";
}

bool GameHarness::IsShown(std::string_view name) const {
    const GameObject* object = Find(name);
    return object && object->activeInHierarchy();
}

GameHarness::ButtonState GameHarness::QueryButton(std::string_view name) const {
    Button* b = FindButton(name);
    // The order decides what is reported: a hidden button that is also not interactable counts as
    // Inactive.
    if (!b)
        return ButtonState::Missing;
    if (!b->isActiveAndEnabled())
        return ButtonState::Inactive;
    if (!b->interactable)
        return ButtonState::NotInteractable;
    return ButtonState::Ready;
}

bool GameHarness::PressButton(std::string_view name) {
    const ButtonState state = QueryButton(name);
    if (state != ButtonState::Ready) {
        ADD_FAILURE() << "cannot press button \"" << name << "\": " << ToString(state);
        return false;
    }
    FindButton(name)->Click();
    return true;
}

std::string_view ToString(GameHarness::ButtonState state) {
    switch (state) {
        case GameHarness::ButtonState::Missing:
            return "no object of that name has a Button";
        case GameHarness::ButtonState::Inactive:
            return "the button is inactive (its object or a parent is hidden, or it is disabled)";
        case GameHarness::ButtonState::NotInteractable:
            return "the button is not interactable";
        case GameHarness::ButtonState::Ready:
            return "ready";
    }
    // Only a value outside the enumerators gets here.
    return "unknown";
}

}  // namespace ac
