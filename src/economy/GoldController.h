#pragma once

#include "platform/PrefStore.h"
#include "platform/Routine.h"
#include "platform/SingleInstance.h"

namespace ac {

class Label;

// The player's gold: one single-precision amount shared by all worlds, kept only in the
// preference store and rewritten on every change. Every gain and every payment goes through
// here; each change refreshes the counter, the upgrade buttons and an open trap popup's buy
// button. It also pays, once a minute, what the other owned worlds earn.
//
// The balance never goes below zero: a payment that is larger than the balance, or a write of a
// negative amount, leaves 0 and is reported in the debug log, and a negative payment is refused
// (a payment never adds gold). Once the balance has reached the largest float it stays there.
class GoldController : public SingleInstance<GoldController, InstanceRule::LatestWins> {
public:
    // Latest wins. `Instance` is another name for `instance`.
    static inline GoldController*& Instance = instance;

    Label* goldText = nullptr;  // the counter; may be absent
    // Gold per minute of the owned worlds other than the current one; raised by the world list
    // while it restores the worlds at scene start.
    float passiveGold = 0.f;

    static constexpr float kPassiveIncomePeriod = 60.f;

    [[nodiscard]] float TotalGold() const;
    void SetTotalGold(float value);
    [[nodiscard]] float GetTotalGold() const { return TotalGold(); }

    // Adds val, twice over while the gold boost runs.
    void IncreaseGold(float val);
    // Takes val off the balance, never below 0.
    void ReduceGold(float val);
    // Developer shortcut: doubles the gold (from 1 when there is none).
    void FakeGoldBoost();

    void Start() override;

    Routine PassiveGoldRoutine();

private:
    // The counter, the upgrade buttons and an open trap popup follow the amount.
    void Show(float value);

    // Where the store keeps the amount: every delivery reads and writes it.
    mutable PrefReadNote goldNote_;
};

}  // namespace ac
