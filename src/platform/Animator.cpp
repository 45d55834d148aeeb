#include "platform/Animator.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/AnimatorSystem.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Quat.h"
#include "platform/Renderer.h"
#include "platform/UIWidgets.h"

namespace ac {

namespace {

// Clip times are summed from float frame times; an event that lies within this much of a frame's
// end belongs to that frame, so an event at 0.5 s fires on the 30th frame at 60 frames a second.
constexpr double kTimeEpsilon = 1e-5;
// Exit transitions through clips of no length could chain without end.
constexpr int kMaxStatesPerFrame = 16;
// A looping clip far shorter than a frame would wrap many times a frame; later passes are skipped.
constexpr long kMaxPassesPerFrame = 64;

const std::string kNoState;

Vec3 LerpVec(const Vec3& a, const Vec3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Color LerpColor(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// The pair of keys around t and how far t lies between them (0 to 1).
struct KeySpan {
    const AnimationTrack::Key* a;
    const AnimationTrack::Key* b;
    float t;
};

KeySpan FindSpan(const std::vector<AnimationTrack::Key>& keys, float time) {
    if (time <= keys.front().time)
        return {&keys.front(), &keys.front(), 0.f};
    for (size_t i = 1; i < keys.size(); ++i) {
        const auto& k0 = keys[i - 1];
        const auto& k1 = keys[i];
        if (time < k1.time) {
            float span = k1.time - k0.time;
            return {&k0, &k1, span > 0.f ? (time - k0.time) / span : 1.f};
        }
    }
    return {&keys.back(), &keys.back(), 0.f};
}

GameObject* FindByName(const Transform& t, std::string_view name) {
    for (Transform* child : t.children()) {
        GameObject& g = child->gameObject();
        if (!g.life()->alive)
            continue;
        if (g.name() == name)
            return &g;
        if (GameObject* found = FindByName(*child, name))
            return found;
    }
    return nullptr;
}

GameObject* FindDirectChild(const Transform& t, std::string_view name) {
    for (Transform* child : t.children()) {
        GameObject& g = child->gameObject();
        if (g.life()->alive && g.name() == name)
            return &g;
    }
    return nullptr;
}

float ClipLength(const AnimatorState& s) {
    return std::max(s.clip.length, 0.f);
}
float StateSpeed(const AnimatorState& s) {
    return std::max(s.speed, 0.f);
}

}  // namespace

Animator::~Animator() {
    if (registry_)
        registry_->Unregister(*this);
}

void Animator::SetController(AnimatorControllerRef controller) {
    if (resting_)
        registry_->Wake(*this);
    controller_ = std::move(controller);
    triggers_.clear();
    ResetBindings();
    state_ = 0;
    stateTime_ = 0.0;
    owing_ = false;
    ++generation_;
    if (controller_ && !controller_->states.empty())
        Enter(0, 0.f);
}

void Animator::ResetBindings() {
    bindingOffset_.clear();
    bindings_.clear();
    if (!controller_)
        return;
    size_t total = 0;
    for (const auto& s : controller_->states) {
        bindingOffset_.push_back(total);
        total += s.clip.tracks.size();
    }
    bindings_.resize(total);
}

long Animator::FindState(std::string_view name) const {
    if (!controller_)
        return -1;
    const auto& states = controller_->states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name)
            return static_cast<long>(i);
    }
    return -1;
}

long Animator::FindTrigger(const std::string& name) const {
    for (size_t i = 0; i < triggers_.size(); ++i) {
        if (triggers_[i] == name)
            return static_cast<long>(i);
    }
    return -1;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!isActiveAndEnabled())
        return;
    long index = FindState(state);
    if (index < 0) {
        Debug::Log("Animator on ", gameObject().name(), " has no state \"", state, "\"");
        return;
    }
    Enter(static_cast<size_t>(index), normalizedTime);
}

void Animator::SetTrigger(const std::string& trigger) {
    if (!isActiveAndEnabled())
        return;
    // A waiting trigger is looked at every frame.
    if (resting_)
        registry_->Wake(*this);
    if (FindTrigger(trigger) < 0)
        triggers_.push_back(trigger);
}

void Animator::ResetTrigger(const std::string& trigger) {
    long i = FindTrigger(trigger);
    if (i >= 0)
        triggers_.erase(triggers_.begin() + i);
}

bool Animator::IsTriggerSet(const std::string& trigger) const {
    return FindTrigger(trigger) >= 0;
}

const std::string& Animator::currentState() const {
    if (!controller_ || controller_->states.empty())
        return kNoState;
    return controller_->states[state_].name;
}

float Animator::normalizedTime() const {
    if (!controller_ || controller_->states.empty())
        return 0.f;
    Settle();
    float length = ClipLength(controller_->states[state_]);
    if (length <= 0.f)
        return 1.f;
    return static_cast<float>(stateTime_ / length);
}

void Animator::Awake() {
    triggers_.reserve(4);
    gameObject().engine().GetSystem<AnimatorSystem>().Register(*this);
}

void Animator::OnEnable() {
    if (controller_ && !controller_->states.empty())
        Enter(0, 0.f);
    if (registry_)
        registry_->Join(*this);
}

void Animator::OnDisable() {
    if (registry_)
        registry_->Leave(*this);
    // An object that goes inactive forgets where it was: it comes back in its default state.
    triggers_.clear();
    state_ = 0;
    stateTime_ = 0.0;
    owing_ = false;
    fireFromStart_ = true;
    ++generation_;
}

void Animator::OnDestroy() {
    if (registry_)
        registry_->Unregister(*this);
}

bool Animator::Quiet(size_t state) const {
    const AnimatorState& s = controller_->states[state];
    return triggers_.empty() && s.clip.events.empty() && (s.clip.loop || s.exitTo.empty());
}

void Animator::Enter(size_t state, float normalizedTime) {
    // The steps owed while resting only moved the clip time, which is set anew just below. A new
    // state with events or an exit ticks again until it rests; a quiet one rests on, owed from
    // now on the step each pass would give it (a pass of another frame time wakes it first).
    if (resting_ && !Quiet(state))
        registry_->WakeForgettingOwed(*this);
    state_ = state;
    stateTime_ =
        static_cast<double>(std::max(normalizedTime, 0.f)) * ClipLength(controller_->states[state]);
    owing_ = false;
    fireFromStart_ = true;
    ++generation_;
    if (resting_) {
        restStep_ = static_cast<double>(registry_->frameStep(useUnscaledTime)) *
                    StateSpeed(controller_->states[state]);
        restedThrough_ = registry_->PassesDone(*this);
    }
}

bool Animator::TakeTriggerTransition() {
    if (triggers_.empty())
        return false;
    const std::string& current = controller_->states[state_].name;
    for (const auto& tr : controller_->transitions) {
        long trig = FindTrigger(tr.trigger);
        if (trig < 0)
            continue;
        if (!tr.from.empty() && std::find(tr.from.begin(), tr.from.end(), current) == tr.from.end())
            continue;
        long target = FindState(tr.to);
        if (target < 0)
            continue;
        triggers_.erase(triggers_.begin() + trig);
        Enter(static_cast<size_t>(target), 0.f);
        return true;
    }
    return false;
}

bool Animator::FireEvents(double from, double to, bool includeFrom) {
    const AnimatorState& s = controller_->states[state_];
    const auto& events = s.clip.events;
    if (events.empty())
        return true;
    const uint32_t generation = generation_;
    auto inWindow = [&](double at) {
        return (includeFrom ? at + kTimeEpsilon >= from : at - kTimeEpsilon > from) &&
               at - kTimeEpsilon <= to;
    };
    auto fire = [&](const AnimationEvent& e) {
        if (e.fn)
            e.fn();
        return generation_ == generation && isActiveAndEnabled();
    };
    const double length = ClipLength(s);
    if (!s.clip.loop || length <= 0.0) {
        for (const auto& e : events) {
            if (e.time <= length + kTimeEpsilon && inWindow(e.time) && !fire(e))
                return false;
        }
        return true;
    }
    // Pass k of a looping clip holds each event at k * length + time.
    long first = std::max(0L, static_cast<long>(std::floor(from / length)) - 1);
    long last = static_cast<long>(std::floor(to / length)) + 1;
    last = std::min(last, first + kMaxPassesPerFrame);
    for (long k = first; k <= last; ++k) {
        for (const auto& e : events) {
            if (e.time > length + kTimeEpsilon)
                continue;
            double at = static_cast<double>(k) * length + e.time;
            if (inWindow(at) && !fire(e))
                return false;
        }
    }
    return true;
}

void Animator::Tick(float dt) {
    if (!controller_ || controller_->states.empty())
        return;
    // Most frames of most animators: no trigger waits and the state has no events and no exit,
    // so nothing can call out or change state, and the clip only moves on.
    const AnimatorState& now = controller_->states[state_];
    if (triggers_.empty() && now.clip.events.empty() && (now.clip.loop || now.exitTo.empty())) {
        const double step = static_cast<double>(dt) * StateSpeed(now);
        stateTime_ += step;
        fireFromStart_ = false;
        if (isActiveAndEnabled() && PosesApplied()) {
            Apply();
        } else if (registry_ && toldOfActivation()) {
            // Nothing but the step happens until something changes the state, a trigger is set
            // or poses are wanted: the frames until then are counted, not walked.
            registry_->Rest(*this);
            if (resting_) {
                restStep_ = step;
                restedThrough_ = registry_->PassesDone(*this);
            }
        }
        return;
    }
    // An event may replace the controller; keep the one being played alive until the frame ends.
    AnimatorControllerRef playing = controller_;
    TakeTriggerTransition();

    double step = static_cast<double>(dt) * StateSpeed(playing->states[state_]);
    for (int hop = 0; hop < kMaxStatesPerFrame; ++hop) {
        const AnimatorState& s = playing->states[state_];
        const double length = ClipLength(s);
        const double from = stateTime_;
        const double to = from + step;
        const bool includeFrom = fireFromStart_;
        fireFromStart_ = false;

        long exit = (!s.clip.loop && !s.exitTo.empty()) ? FindState(s.exitTo) : -1;
        if (exit >= 0 && to + kTimeEpsilon >= length) {
            stateTime_ = length;
            if (!FireEvents(from, length, includeFrom))
                break;
            // The part of the frame left after the clip ended plays in the next state.
            float speed = StateSpeed(s);
            double leftover = speed > 0.f ? std::max(0.0, to - length) / speed : 0.0;
            Enter(static_cast<size_t>(exit), 0.f);
            step = leftover * StateSpeed(playing->states[state_]);
            continue;
        }
        stateTime_ = to;
        const double eventsTo = s.clip.loop ? to : std::min(to, length);
        FireEvents(from, eventsTo, includeFrom);
        break;
    }
    if (controller_ == playing && isActiveAndEnabled() && PosesApplied())
        Apply();
}

void Animator::Settle() const {
    uint64_t done = 0;
    if (owing_) {
        done = owedThrough_;
        owing_ = false;
    } else if (resting_ && registry_) {
        done = registry_->PassesDone(*this);
    } else {
        return;
    }
    // Added one by one, as the frames would have added them.
    for (; restedThrough_ < done; ++restedThrough_)
        stateTime_ += restStep_;
}

bool Animator::PosesApplied() const {
    return !registry_ || registry_->applyPoses();
}

GameObject* Animator::FindTarget(const std::string& path) const {
    GameObject& self = gameObject();
    if (path.empty())
        return &self;
    std::string_view rest(path);
    if (rest.find('/') == std::string_view::npos)
        return FindByName(self.transform(), rest);
    GameObject* at = &self;
    while (at && !rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view name = rest.substr(0, slash);
        at = FindDirectChild(at->transform(), name);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return at;
}

Animator::Binding& Animator::Bind(size_t state, size_t track) {
    Binding& b = bindings_[bindingOffset_[state] + track];
    if (b.object && b.life && b.life->alive)
        return b;
    b = Binding{};
    if (GameObject* target = FindTarget(controller_->states[state].clip.tracks[track].path)) {
        b.object = target;
        b.life = target->life();
        b.graphic = target->GetComponent<Graphic>();
        b.image = target->GetComponent<Image>();
        b.renderer = target->GetComponent<Renderer>();
    }
    return b;
}

void Animator::Apply() {
    const AnimatorState& s = controller_->states[state_];
    if (s.clip.tracks.empty())
        return;
    const double length = ClipLength(s);
    double clipTime = stateTime_;
    if (s.clip.loop && length > 0.0) {
        clipTime = std::fmod(stateTime_, length);
    } else {
        clipTime = std::min(stateTime_, length);
    }
    for (size_t i = 0; i < s.clip.tracks.size(); ++i) {
        const AnimationTrack& track = s.clip.tracks[i];
        if (track.keys.empty())
            continue;
        Binding& b = Bind(state_, i);
        if (b.object)
            ApplyTrack(track, b, static_cast<float>(clipTime));
    }
}

void Animator::ApplyTrack(const AnimationTrack& track, Binding& b, float clipTime) {
    KeySpan span = FindSpan(track.keys, clipTime);
    Transform& t = b.object->transform();
    using P = AnimationTrack::Property;
    switch (track.property) {
        case P::LocalPosition:
            t.SetLocalPosition(LerpVec(span.a->value, span.b->value, span.t));
            break;
        case P::LocalEuler:
            t.SetLocalRotation(Quat::Euler(LerpVec(span.a->value, span.b->value, span.t)));
            break;
        case P::LocalScale:
            t.SetLocalScale(LerpVec(span.a->value, span.b->value, span.t));
            break;
        case P::Color: {
            Color c = LerpColor(span.a->color, span.b->color, span.t);
            if (b.graphic) {
                b.graphic->color = c;
            } else if (b.renderer && !b.renderer->materials.empty()) {
                b.renderer->materials.front().color = c;
            }
            break;
        }
        case P::FillAmount:
            if (b.image) {
                b.image->fillAmount =
                    span.a->value.x + (span.b->value.x - span.a->value.x) * span.t;
            }
            break;
    }
}

}  // namespace ac
