#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Vec3.h"

namespace ac {

// A keyframed value along a clip: position, Euler rotation or scale of a named child (empty: the
// animator's own object), or the colour of an image or label on it.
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
    float speed = 1.f;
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

class Animator : public Component {
public:
    void SetController(AnimatorControllerRef controller);
    // Plays the named state from its start (or from normalizedTime).
    void Play(const std::string& state, float normalizedTime = 0.f);
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    // Name of the current state and its normalised time: 0 at the start, 1 at the end of the clip
    // (beyond 1 for a state that stays at its end; looping states count loops in the whole part).
    const std::string& currentState() const;
    float normalizedTime() const;
    bool IsInState(const std::string& name) const { return currentState() == name; }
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
    void Enter(size_t state, float normalizedTime);
    void Apply();

    AnimatorControllerRef controller_;
    size_t state_ = 0;
    float stateTime_ = 0.f;
    std::vector<std::string> triggers_;
};

}  // namespace ac
