#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Engine.h"
#include "platform/FrameSystem.h"

namespace ac {

// Advances the members of one kind (animators) that are active and enabled, in the animator
// phase of the frame, in the order they joined the system. A member calls Register when it
// awakes, Join when it is enabled, Leave when it is disabled and Unregister when it is
// destroyed; a frame allocates nothing. Only the members that can tick are walked: a pool's
// hidden copies and the objects switched off cost nothing a frame.
//
// The pass behaves as if it asked every registered member in turn whether it is active: a
// member switched on during the pass by an earlier one ticks in that pass when its turn is still
// to come, one switched off is skipped, and members registered during the pass (an event
// instantiating a template) start next frame.
//
// A member whose ticks would only add the same step frame after frame may rest (Rest, from its
// Tick): it leaves the pass and is owed the ticks it misses, which it adds up when it is next
// read or woken (PassesDone tells how far the passes have come for it). Every resting member is
// woken before a pass whose frame time differs from the one before, so the owed steps are equal.
//
// Self is the system deriving from this; Member keeps `registry_` (a Self*, null when it is in
// none), `registrySeq_`, `joined_`, `resting_`, `restIndex_`, a Tick(seconds), a Settle() that
// adds up the ticks it is owed and a KeepOwed(passes) that keeps them owed after it leaves the
// system while resting, and befriends this.
template <class Self, class Member>
class TickRegistry : public FrameSystem {
public:
    explicit TickRegistry(Engine& engine) : engine_(engine) {
        active_.reserve(256);
        resting_.reserve(256);
        registered_.reserve(256);
    }
    ~TickRegistry() override {
        // Members can outlive the system during engine teardown; they must not call back.
        for (Member* m : registered_) {
            m->KeepOwed(PassesDone(*m));
            m->resting_ = false;
            m->registry_ = nullptr;
        }
    }
    TickRegistry(const TickRegistry&) = delete;
    TickRegistry& operator=(const TickRegistry&) = delete;

    void Register(Member& member) {
        if (member.registry_ == AsSelf())
            return;
        member.registry_ = AsSelf();
        member.registrySeq_ = nextSeq_++;
        member.joined_ = false;
        member.resting_ = false;
        registered_.push_back(&member);
    }

    void Unregister(Member& member) {
        if (member.registry_ != AsSelf())
            return;
        member.KeepOwed(PassesDone(member));
        Leave(member);
        registered_.erase(std::find(registered_.begin(), registered_.end(), &member));
        member.registry_ = nullptr;
    }

    // The member may tick from now on (it became active and enabled).
    void Join(Member& member) {
        if (member.registry_ != AsSelf() || member.joined_)
            return;
        member.joined_ = true;
        Insert(member);
    }

    // The member stops ticking (it was disabled or went inactive); a resting one owes nothing.
    void Leave(Member& member) {
        if (member.registry_ != AsSelf() || !member.joined_)
            return;
        member.joined_ = false;
        if (member.resting_) {
            StopResting(member);
            return;
        }
        // Leaving only clears the slot: the list may be in the middle of a pass.
        Find(member)->member = nullptr;
        ++vacant_;
    }

    // From the member's own Tick: it leaves the pass until woken, owed a tick for every pass.
    void Rest(Member& member) {
        if (member.registry_ != AsSelf() || !member.joined_ || member.resting_)
            return;
        Find(member)->member = nullptr;
        ++vacant_;
        member.resting_ = true;
        member.restIndex_ = resting_.size();
        resting_.push_back(&member);
    }

    // Brings a resting member up to date and back into the pass.
    void Wake(Member& member) {
        if (member.registry_ != AsSelf() || !member.resting_)
            return;
        member.Settle();
        StopResting(member);
        Insert(member);
    }
    // Brings a resting member back into the pass without the ticks it is owed, for a member that
    // is about to set anew all that they would have moved on.
    void WakeForgettingOwed(Member& member) {
        if (member.registry_ != AsSelf() || !member.resting_)
            return;
        StopResting(member);
        Insert(member);
    }

    // How many passes have given (or would have given) the member its tick so far.
    [[nodiscard]] uint64_t PassesDone(const Member& member) const {
        return passes_ - (inPass_ && member.registrySeq_ > cursorSeq_ ? 1 : 0);
    }

    // The frame time of the latest pass: every resting member rested through passes of this
    // step (a pass of another one wakes them all first).
    [[nodiscard]] float frameStep(bool unscaled) const {
        return unscaled ? lastUnscaledDelta_ : lastDelta_;
    }

    [[nodiscard]] size_t registeredCount() const { return registered_.size(); }
    // Members that tick in the next pass or rest.
    [[nodiscard]] size_t joinedCount() const { return active_.size() - vacant_ + resting_.size(); }

    void OnAnimatePhase() override {
        const FrameClock& clock = engine_.clock();
        if (clock.deltaTime != lastDelta_ || clock.unscaledDeltaTime != lastUnscaledDelta_) {
            WakeAll();
            lastDelta_ = clock.deltaTime;
            lastUnscaledDelta_ = clock.unscaledDeltaTime;
        }
        if (vacant_ > 0)
            Compact();
        const uint64_t passEnd = nextSeq_;
        ++passes_;
        inPass_ = true;
        for (cursor_ = 0; cursor_ < active_.size(); ++cursor_) {
            const Entry e = active_[cursor_];
            if (e.seq >= passEnd)
                break;
            cursorSeq_ = e.seq;
            // Asked again: a component switched on by SetEnabled gets no OnDisable when its object
            // goes off later, so it can stay joined while it cannot tick.
            if (!e.member || !e.member->isActiveAndEnabled())
                continue;
            e.member->Tick(e.member->useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
        }
        inPass_ = false;
    }

protected:
    // Brings every resting member up to date and back into the pass.
    void WakeAll() {
        while (!resting_.empty())
            Wake(*resting_.back());
    }

private:
    struct Entry {
        Member* member;  // null where one left or rests since the last compaction
        uint64_t seq;    // the member's place in registration order
    };

    Self* AsSelf() { return static_cast<Self*>(this); }

    typename std::vector<Entry>::iterator Find(const Member& member) {
        return std::lower_bound(active_.begin(), active_.end(), member.registrySeq_,
                                [](const Entry& e, uint64_t seq) { return e.seq < seq; });
    }

    void Insert(Member& member) {
        auto at = Find(member);
        // One that left and comes back keeps its place (its slot was only cleared).
        if (at != active_.end() && at->seq == member.registrySeq_) {
            at->member = &member;
            --vacant_;
            return;
        }
        const size_t index = size_t(at - active_.begin());
        active_.insert(at, Entry{&member, member.registrySeq_});
        // Everything from the new entry on moved one place: the pass goes on where it was.
        if (inPass_ && index <= cursor_)
            ++cursor_;
    }

    void StopResting(Member& member) {
        Member* last = resting_.back();
        resting_[member.restIndex_] = last;
        last->restIndex_ = member.restIndex_;
        resting_.pop_back();
        member.resting_ = false;
    }

    void Compact() {
        active_.erase(std::remove_if(active_.begin(), active_.end(),
                                     [](const Entry& e) { return e.member == nullptr; }),
                      active_.end());
        vacant_ = 0;
    }

    Engine& engine_;
    std::vector<Entry> active_;     // the joined members not resting, in registration order
    std::vector<Member*> resting_;  // in no order
    std::vector<Member*> registered_;
    uint64_t nextSeq_ = 0;
    uint64_t passes_ = 0;     // passes begun
    uint64_t cursorSeq_ = 0;  // the member whose turn it is, while a pass runs
    size_t vacant_ = 0;
    size_t cursor_ = 0;  // the entry being ticked, while a pass runs
    bool inPass_ = false;
    float lastDelta_ = -1.f;
    float lastUnscaledDelta_ = -1.f;
};

}  // namespace ac
