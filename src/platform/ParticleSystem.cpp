#include "platform/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/ParticleSystemTicker.h"

namespace ac {

namespace {

// Frame times are summed as floats: a moment within this much of a boundary counts as reached.
constexpr double kTimeEpsilon = 1e-5;
constexpr double kForever = std::numeric_limits<double>::infinity();

// Calls fn on every particle effect below t (not on t's own object).
template <class Fn>
bool AnyDescendantEffect(const Transform& t, Fn&& fn) {
    for (Transform* child : t.children()) {
        for (const auto& c : child->gameObject().components()) {
            if (auto* p = GameObject::As<ParticleSystem>(c.get()); p && fn(*p))
                return true;
        }
        if (AnyDescendantEffect(*child, fn))
            return true;
    }
    return false;
}

}  // namespace

ParticleSystem::~ParticleSystem() {
    if (registry_)
        registry_->Unregister(*this);
}

void ParticleSystem::Awake() {
    gameObject().engine().GetSystem<ParticleSystemTicker>().Register(*this);
}

void ParticleSystem::OnEnable() {
    Run();
    if (playOnAwake)
        PlaySelf();
}

void ParticleSystem::OnDisable() {
    // An inactive effect shows nothing: its particles are gone, not paused.
    StopSelf();
    ClearSelf();
    Halt();
}

void ParticleSystem::Run() {
    if (running_ || !registry_)
        return;
    running_ = true;
    scaledMark_ = registry_->elapsed(false);
    unscaledMark_ = registry_->elapsed(true);
    passMark_ = registry_->passes();
}

void ParticleSystem::Halt() {
    if (!running_)
        return;
    emitting_ = Emitting();
    clock_ = Clock();
    passes_ = Passes();
    running_ = false;
}

double ParticleSystem::Clock() const {
    if (!running_)
        return clock_;
    const double mark = useUnscaledTime ? unscaledMark_ : scaledMark_;
    return clock_ + (registry_->elapsed(useUnscaledTime) - mark);
}

uint64_t ParticleSystem::Passes() const {
    return running_ ? passes_ + (registry_->passes() - passMark_) : passes_;
}

bool ParticleSystem::Emitting() const {
    return emitting_ && EmittingAt(Clock());
}

bool ParticleSystem::EmittingAt(double clock) const {
    // As if each phase after the Play had looked whether the emission's time was up.
    return emitting_ && !(Passes() > playPass_ && clock + kTimeEpsilon >= current_.end);
}

void ParticleSystem::OnDestroy() {
    if (registry_)
        registry_->Unregister(*this);
}

void ParticleSystem::Play(bool withChildren) {
    PlaySelf();
    if (withChildren) {
        AnyDescendantEffect(transform(), [](ParticleSystem& p) {
            p.PlaySelf();
            return false;
        });
    }
}

void ParticleSystem::Stop(bool withChildren) {
    StopSelf();
    if (withChildren) {
        AnyDescendantEffect(transform(), [](ParticleSystem& p) {
            p.StopSelf();
            return false;
        });
    }
}

void ParticleSystem::Clear(bool withChildren) {
    ClearSelf();
    if (withChildren) {
        AnyDescendantEffect(transform(), [](ParticleSystem& p) {
            p.ClearSelf();
            return false;
        });
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (IsAliveSelf())
        return true;
    if (!withChildren)
        return false;
    return AnyDescendantEffect(transform(), [](ParticleSystem& p) { return p.IsAliveSelf(); });
}

void ParticleSystem::PlaySelf() {
    if (Emitting() || !isActiveAndEnabled())
        return;
    const double clock = Clock();
    double lo = 0.0, hi = 0.0;
    if (LiveSpan(current_, lo, hi)) {
        // Keep the particles of the run before alongside any older ones still alive.
        double elo = 0.0, ehi = 0.0;
        if (LiveSpan(earlier_, elo, ehi)) {
            earlier_ = {std::min(lo, elo), std::max(hi, ehi)};
        } else {
            earlier_ = {lo, hi};
        }
    }
    playStart_ = clock;
    current_ = {clock, loop ? kForever : clock + std::max(duration, 0.f)};
    emitting_ = true;
    playPass_ = Passes();
}

void ParticleSystem::StopSelf() {
    emitting_ = false;
    current_.end = std::min(current_.end, Clock());
}

void ParticleSystem::ClearSelf() {
    clearedAt_ = Clock();
}

bool ParticleSystem::LiveSpan(const Births& b, double& lo, double& hi) const {
    return LiveSpanAt(b, Clock(), lo, hi);
}

bool ParticleSystem::LiveSpanAt(const Births& b, double clock, double& lo, double& hi) const {
    if (emissionRate <= 0.f || lifetime <= 0.f)
        return false;
    lo = std::max({b.start, clock - static_cast<double>(lifetime), clearedAt_});
    hi = std::min(b.end, clock);
    return hi - lo > kTimeEpsilon;
}

int ParticleSystem::Count(const Births& b) const {
    double lo = 0.0, hi = 0.0;
    if (!LiveSpan(b, lo, hi))
        return 0;
    return std::max(1, static_cast<int>(std::ceil((hi - lo) * emissionRate - 1e-6)));
}

int ParticleSystem::liveParticles() const {
    return Count(current_) + Count(earlier_);
}

bool ParticleSystem::IsAliveSelf() const {
    // Some particle lives exactly when a run of births has a live span (a span counts at least
    // one): no need to count them. The clock is read once for all three questions, which read
    // the same value each.
    const double clock = Clock();
    if (EmittingAt(clock))
        return true;
    double lo = 0.0, hi = 0.0;
    return LiveSpanAt(current_, clock, lo, hi) || LiveSpanAt(earlier_, clock, lo, hi);
}

void ParticleSystem::CollectParticleAges(std::vector<float>& out) const {
    for (const Births* b : {&current_, &earlier_}) {
        double lo = 0.0, hi = 0.0;
        int n = Count(*b);
        if (n == 0 || !LiveSpan(*b, lo, hi))
            continue;
        double spacing = (hi - lo) / n;
        for (int i = 0; i < n; ++i)
            out.push_back(static_cast<float>(Clock() - hi + i * spacing));
    }
}

}  // namespace ac
