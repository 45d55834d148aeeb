#pragma once

#include <cstddef>
#include <vector>

#include "platform/Engine.h"
#include "platform/FrameSystem.h"

namespace ac {

// Advances every live member of one kind (animators, particle effects) in the animator phase of
// the frame. A member awakes and calls Register, and calls Unregister when it is destroyed; a
// frame allocates nothing. Self is the system deriving from this; Member keeps `registry_` (a
// Self*, null when it is in none) and `registryIndex_`, and a Tick(seconds), and befriends this.
template <class Self, class Member>
class TickRegistry : public FrameSystem {
public:
    explicit TickRegistry(Engine& engine) : engine_(engine) { members_.reserve(256); }
    ~TickRegistry() override {
        // Members can outlive the system during engine teardown; they must not call back.
        for (Member* m : members_) {
            if (m)
                m->registry_ = nullptr;
        }
    }
    TickRegistry(const TickRegistry&) = delete;
    TickRegistry& operator=(const TickRegistry&) = delete;

    void Register(Member& member) {
        if (member.registry_ == AsSelf())
            return;
        member.registry_ = AsSelf();
        member.registryIndex_ = members_.size();
        members_.push_back(&member);
    }

    void Unregister(Member& member) {
        if (member.registry_ != AsSelf())
            return;
        // Leaving only clears the slot: the list may be in the middle of a pass.
        members_[member.registryIndex_] = nullptr;
        member.registry_ = nullptr;
        ++vacant_;
    }

    [[nodiscard]] size_t registeredCount() const { return members_.size() - vacant_; }

    void OnAnimatePhase() override {
        if (vacant_ > 0)
            Compact();
        const FrameClock& clock = engine_.clock();
        // Members that join during the pass (an event instantiating a template) start next frame.
        const size_t count = members_.size();
        for (size_t i = 0; i < count; ++i) {
            Member* m = members_[i];
            if (!m || !m->life()->alive || !m->isActiveAndEnabled())
                continue;
            m->Tick(m->useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
        }
    }

private:
    Self* AsSelf() { return static_cast<Self*>(this); }

    void Compact() {
        size_t kept = 0;
        for (Member* m : members_) {
            if (!m)
                continue;
            m->registryIndex_ = kept;
            members_[kept++] = m;
        }
        members_.resize(kept);
        vacant_ = 0;
    }

    Engine& engine_;
    std::vector<Member*> members_;  // null where one left since the last compaction
    size_t vacant_ = 0;
};

}  // namespace ac
