#include "platform/Component.h"

#include "platform/Engine.h"

namespace ac {

Component::Component() = default;

void Component::MakeLife() const {
    life_ = std::make_shared<LifeState>(LifeState{!dead_});
}

Component::~Component() {
    // The routine walk counts on a runner's routines being stopped when it ends: the engine's
    // destruction of an object does that first; any other end of a runner does it here.
    if (startedRoutines_ && !dead_ && RoutineScheduler::Active())
        RoutineScheduler::Active()->StopAll(*this);
    if (life_)
        life_->alive = false;
}

Transform& Component::transform() const {
    return gameObject_->transform();
}

void Component::SetEnabled(bool e) {
    if (e == enabled_)
        return;
    enabled_ = e;
    if (e && !started_)
        gameObject_->engine().NoteActivation();
    if (e)
        gameObject_->engine().NoteMayUpdate(*this);
    if (!gameObject_->activeInHierarchy() || !awoken_)
        return;
    if (e) {
        OnEnable();
    } else {
        Engine::Current().routines().StopAll(*this);
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Like engines do, a component on an inactive object cannot start routines.
    if (!isActiveAndEnabled())
        return {};
    return Engine::Current().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& h) {
    Engine::Current().routines().Stop(h);
}

void Component::StopAllRoutines() {
    Engine::Current().routines().StopAll(*this);
}

void Component::Invoke(std::string_view name, float delay, std::function<void()> fn) {
    Engine::Current().ScheduleInvoke(*this, name, delay, 0.0, false, std::move(fn));
}

void Component::InvokeRepeating(std::string_view name, float first, float period,
                                std::function<void()> fn) {
    Engine::Current().ScheduleInvoke(*this, name, first, period, true, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) {
    Engine::Current().CancelInvoke(*this, name);
}

void Component::CancelInvoke() {
    Engine::Current().CancelAllInvokes(*this);
}

bool Component::IsInvoking(std::string_view name) const {
    return Engine::Current().IsInvoking(*this, name);
}

}  // namespace ac
