#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/LifeToken.h"
#include "platform/Vec3.h"

namespace ac {

class AnimatorSystem;
template <class Self, class Member>
class TickRegistry;
class Graphic;
class Image;
class Renderer;

// A keyframed value along a clip: position, Euler rotation or scale of a named child (empty: the
// animator's own object), or the colour of an image or label on it (of the first material of a
// renderer when it has neither). Values between keys are interpolated linearly; before the first
// key the first value holds, after the last key the last. Keys are in time order.
//
// A path with a '/' walks direct children by name from the animator's object ("Lid/Hinge"); a
// plain name is the first object of that name anywhere below it (depth first).
struct AnimationTrack {
    enum class Property { LocalPosition, LocalEuler, LocalScale, Color, FillAmount };
    std::string path;  // child name below the animator's object; empty for the object itself
    Property property = Property::LocalPosition;
    struct Key {
        float time;
        Vec3 value;     // position, Euler or scale; FillAmount uses x
        Color color{};  // Color tracks
    };
    std::vector<Key> keys;
};

// A call made when the clip's time passes `time`: once per pass, so once for a clip that plays
// through and once per loop for a looping clip. An event at 0 fires when the state is entered.
struct AnimationEvent {
    float time;  // seconds into the clip
    std::function<void()> fn;
};

struct AnimationClip {
    std::string name;
    float length = 1.f;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
};

// A state machine of named states. Each state plays one clip; a trigger moves from the states
// listed in the transition (any state when the list is empty) to its target; a non-looping state
// with an exit target moves there when its clip ends. Deactivating the object resets the animator
// to its default state; activating plays the default state from its start.
struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1.f;   // clip seconds per second; 0 holds the clip where it is
    std::string exitTo;  // empty: stay at the end of the clip
};

struct AnimatorTransition {
    std::string trigger;
    std::vector<std::string> from;  // empty: from any state
    std::string to;
};

struct AnimatorController {
    std::vector<AnimatorState> states;  // the first state is the default
    std::vector<AnimatorTransition> transitions;
};
using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

// Plays an AnimatorController on its object. The animator phase of every frame advances each
// live, active animator by the frame time: it first takes at most one transition whose trigger is
// set (consuming the trigger), then moves the clip on, fires the events the clip time passed,
// follows the exit transition at the end of a clip, and writes the tracks.
//
// A trigger stays set until a transition consumes it or ResetTrigger clears it; a trigger that no
// transition of the current state uses waits for one that does. While the object is inactive the
// animator ignores Play and SetTrigger: it is reset when it goes inactive and restarts its
// default state when it becomes active again.
class Animator final : public Component {
public:
    ~Animator() override;

    void SetController(AnimatorControllerRef controller);
    const AnimatorControllerRef& controller() const { return controller_; }
    // Plays the named state from its start (or from normalizedTime). An unknown name is logged
    // and changes nothing. Takes a view, so that playing a literal builds no string.
    void Play(std::string_view state, float normalizedTime = 0.f);
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    bool IsTriggerSet(const std::string& trigger) const;
    // Name of the current state and its normalised time: 0 at the start, 1 at the end of the clip
    // (beyond 1 for a state that stays at its end; looping states count loops in the whole part).
    // Without a controller the state name is empty.
    const std::string& currentState() const;
    float normalizedTime() const;
    // Takes a view, so that asking with a literal builds no string.
    bool IsInState(std::string_view name) const { return currentState() == name; }
    // Scaled time moves the animator unless it uses unscaled time (interface animations that must
    // play while the game is frozen).
    bool useUnscaledTime = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by the animator phase of the frame.
    void Tick(float dt);

private:
    friend class AnimatorSystem;
    friend class TickRegistry<AnimatorSystem, Animator>;
    // What a track writes to, found once and kept while the object lives.
    struct Binding {
        GameObject* object = nullptr;
        LifeToken life;
        Graphic* graphic = nullptr;
        Image* image = nullptr;
        Renderer* renderer = nullptr;
    };

    void Enter(size_t state, float normalizedTime);
    // Adds the steps owed while resting (see TickRegistry); const because only the kept time
    // catches up with what it already reads as.
    void Settle() const;
    // Leaving its system while resting (its destruction, or the engine's): the passes up to
    // `done` stay owed, added only if something reads it after all.
    void KeepOwed(uint64_t done) {
        if (resting_) {
            owedThrough_ = done;
            owing_ = true;
        }
    }
    void Apply();
    bool PosesApplied() const;
    void ApplyTrack(const AnimationTrack& track, Binding& binding, float clipTime);
    Binding& Bind(size_t state, size_t track);
    GameObject* FindTarget(const std::string& path) const;
    void ResetBindings();
    bool TakeTriggerTransition();
    // Fires the events of the current state whose pass time lies in the window; false when an
    // event changed the state (or the animator went inactive) and the rest must not run.
    bool FireEvents(double from, double to, bool includeFrom);
    long FindState(std::string_view name) const;
    // The state's clip only moves on while nothing is set to happen: no event, no exit, no
    // waiting trigger. An animator resting in one such state can rest on in another.
    bool Quiet(size_t state) const;
    long FindTrigger(const std::string& name) const;

    AnimatorControllerRef controller_;
    size_t state_ = 0;
    mutable double stateTime_ = 0.0;  // clip seconds since the state was entered, loops included
    bool fireFromStart_ = false;      // the next advance includes events at the entry time
    uint32_t generation_ = 0;         // bumped on every state entry and reset
    std::vector<std::string> triggers_;
    std::vector<size_t> bindingOffset_;  // first binding of each state
    std::vector<Binding> bindings_;
    AnimatorSystem* registry_ = nullptr;  // the system ticking this; null when none
    uint64_t registrySeq_ = 0;            // its place in the system's order
    bool joined_ = false;                 // among the system's ticking members
    // Resting: out of the pass while its ticks only add restStep_ to the state's time; the
    // passes up to restedThrough_ are in stateTime_.
    bool resting_ = false;
    size_t restIndex_ = 0;
    mutable uint64_t restedThrough_ = 0;
    double restStep_ = 0.0;
    // Out of its system with steps owed up to owedThrough_ (see KeepOwed).
    mutable bool owing_ = false;
    uint64_t owedThrough_ = 0;
};

}  // namespace ac
