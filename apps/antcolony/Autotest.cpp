/*
 * Plays a list of test steps against the running game, one AfterFrame call at a time. Each step
 * has a due frame; clicks and mouse moves go into SDL's event queue, so they reach the game as
 * real input would, while showing an object acts on it directly. A click also copies the saved
 * values and sets a report frame, and no further step starts until that report is printed. When
 * the steps and reports are finished, a quit event is queued once.
 */
#include "Autotest.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "platform/Engine.h"
#include "platform/UIWidgets.h"
#include "platform/sdl/SdlFrameHost.h"
#include "platform/sdl/SdlInputRouter.h"

namespace ac {

namespace {

// Texts are quoted so that the text "5" and the number 5 look different in a report. std::get
// throws on any other type, so a new kind of saved value needs its own branch before the last one.
std::string Show(const PrefValue& v) {
    std::ostringstream os;
    if (const int* i = std::get_if<int>(&v)) {
        os << *i;
    } else if (const float* f = std::get_if<float>(&v)) {
        os << *f;
    } else {
        os << '"' << std::get<std::string>(v) << '"';
    }
    return os.str();
}

// SDL_PushEvent copies the event into the queue, so a local is enough. The position is cut to
// whole pixels by the casts.
void PushMouse(Uint32 type, Uint32 windowId, const SDL_FPoint& at) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = windowId;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    SDL_PushEvent(&e);
}

}  // namespace

// Keeps a reference to `prefs`, not a copy, so the store must outlive this object.
Autotest::Autotest(std::vector<AutotestStep> steps, int64_t startFrame,
                   const MemoryPrefStore& prefs)
    : steps_(std::move(steps)), startFrame_(startFrame), prefs_(prefs) {}

// Tries the narrowest type first: "5" is stored as an int, "5.0" fails as an int at the '.' and
// becomes a float, and what is left becomes a text.
void Autotest::ApplySets(const std::vector<std::pair<std::string, std::string>>& sets,
                         PrefStore& prefs) {
    for (const auto& [key, text] : sets) {
        int i = 0;
        auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), i);
        if (err == std::errc{} && end == text.data() + text.size()) {
            prefs.SetInt(key, i);
            continue;
        }
        float f = 0.f;
        auto [fend, ferr] = std::from_chars(text.data(), text.data() + text.size(), f);
        // The '.' is required as well as a full parse: "1e3" is a valid float but stays a text, as
        // does "99999999999", which overflows an int.
        if (text.find('.') != std::string::npos && ferr == std::errc{} &&
            fend == text.data() + text.size()) {
            prefs.SetFloat(key, f);
            continue;
        }
        prefs.SetString(key, text);
    }
}

void Autotest::Click(Engine& engine, SdlFrameHost& host, const std::string& name) {
    Button* button = Button::FindByName(engine, name);
    const auto* rect = button ? button->GetComponent<RectTransform>() : nullptr;
    // A missing or hidden button only marks the run as failed. No report is scheduled, so
    // AfterFrame goes on with the next step.
    if (!button || !rect || !button->gameObject().activeInHierarchy()) {
        std::printf("autotest: missing button %s\n", name.c_str());
        missing_ = true;
        return;
    }
    const SDL_FPoint at = host.input().CanvasToWindow(rect->canvasRect().center());
    std::printf("autotest: click %s at %d,%d (%s)\n", name.c_str(), static_cast<int>(at.x),
                static_cast<int>(at.y), button->interactable ? "interactable" : "not interactable");
    // Must be copied before the game handles the press, or the report would compare the new values
    // with themselves.
    before_ = prefs_.values();
    PushMouse(SDL_MOUSEBUTTONDOWN, host.windowId(), at);
    PushMouse(SDL_MOUSEBUTTONUP, host.windowId(), at);
    // Gives the game time to react: a click at frame 100 is reported at the first call with frame
    // 110 or later.
    reportAt_ = engine.clock().frameCount + kSettleFrames;
}

// Sets no report frame, so the following step waits only for its own due frame.
void Autotest::Hover(Engine& engine, SdlFrameHost& host, const std::string& name) {
    GameObject* object = engine.FindObject(name);
    const auto* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!rect || !object->activeInHierarchy()) {
        std::printf("autotest: missing object %s\n", name.c_str());
        missing_ = true;
        return;
    }
    const SDL_FPoint at = host.input().CanvasToWindow(rect->canvasRect().center());
    std::printf("autotest: hover %s at %d,%d\n", name.c_str(), static_cast<int>(at.x),
                static_cast<int>(at.y));
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = host.windowId();
    e.motion.which = 0;
    e.motion.x = static_cast<Sint32>(at.x);
    e.motion.y = static_cast<Sint32>(at.y);
    SDL_PushEvent(&e);
}

void Autotest::ShowObject(Engine& engine, const std::string& name) {
    GameObject* object = engine.FindObject(name);
    if (!object) {
        std::printf("autotest: missing object %s\n", name.c_str());
        missing_ = true;
        return;
    }
    std::printf("autotest: show %s\n", name.c_str());
    object->SetActive(true);
}

void Autotest::Report(const std::string& name) {
    std::vector<std::string> lines;
    const PrefMap& now = prefs_.values();
    for (const auto& [key, value] : now) {
        auto it = before_.find(key);
        if (it == before_.end()) {
            lines.push_back(key + " (none) -> " + Show(value));
        } else if (it->second != value) {
            // A changed type counts as a change even when the number is equal, because variants
            // holding different types compare unequal.
            lines.push_back(key + " " + Show(it->second) + " -> " + Show(value));
        }
    }
    // Makes the output order independent of the map's.
    std::sort(lines.begin(), lines.end());
    if (lines.empty())
        std::printf("autotest: %s: no saved value changed\n", name.c_str());
    for (const std::string& l : lines)
        std::printf("autotest: %s: %s\n", name.c_str(), l.c_str());
}

void Autotest::AfterFrame(Engine& engine, SdlFrameHost& host) {
    if (steps_.empty() || quitSent_)
        return;
    const int64_t frame = engine.clock().frameCount;
    if (reportAt_ >= 0 && frame >= reportAt_) {
        // `next_` moved on when the step was taken, so the click being reported is the one before
        // it.
        Report(steps_[next_ - 1].name);
        reportAt_ = -1;
    }
    if (reportAt_ >= 0)
        return;
    // With a start frame of 60 the steps fall due at 60, 80 and 100. A click at 60 is reported at
    // 70, before the next step.
    const int64_t due = startFrame_ + static_cast<int64_t>(next_) * kFramesBetweenClicks;
    if (next_ < steps_.size() && frame >= due) {
        const AutotestStep& step = steps_[next_++];
        switch (step.kind) {
            case AutotestStep::Kind::Click:
                Click(engine, host, step.name);
                break;
            case AutotestStep::Kind::Hover:
                Hover(engine, host, step.name);
                break;
            case AutotestStep::Kind::Show:
                ShowObject(engine, step.name);
                break;
        }
        // Leaves the end for a later call, so a last click still gets its report before the quit.
        return;
    }
    if (next_ >= steps_.size()) {
        std::printf("autotest: done\n");
        std::fflush(stdout);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        quitSent_ = true;
    }
}

}  // namespace ac
