#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"

namespace ac {

class ParticleSystemTicker;

// A particle effect, simulated only as far as the game needs: it emits for `duration` seconds
// after Play (for ever when looping) and its particles live `lifetime` seconds. IsAlive is true
// while it emits or has live particles, child effects included. The window build draws the
// particles it reports.
//
// Particles are counted, not simulated one by one: while emitting, `emissionRate` particles a
// second are born, so an effect stays alive `lifetime` seconds after its emission ends. Play,
// Stop and Clear act on the child effects too unless told otherwise, as IsAlive looks at them.
// An effect whose object goes inactive loses its particles and stops; `playOnAwake` effects play
// again whenever their object becomes active.
class ParticleSystem final : public Component {
public:
    float duration = 1.f;
    float lifetime = 0.5f;
    bool loop = false;
    bool playOnAwake = false;
    float emissionRate = 30.f;  // particles a second while emitting
    Color startColor = Color::white();
    float startSize = 0.05f;
    float startSpeed = 1.f;
    bool useUnscaledTime = false;
    // Effects shown inside the interface are placed on the canvas rather than in the field.
    bool inInterface = false;

    ~ParticleSystem() override;

    // Starts emitting from the start of `duration`; an effect that is already emitting goes on
    // as it was. Particles of an earlier run live out their lifetime. Nothing happens while the
    // object is inactive.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);   // stops emitting; live particles fade out
    void Clear(bool withChildren = true);  // removes the live particles; emission goes on
    bool isPlaying() const { return Emitting(); }
    // True while emitting or while particles live, checking child effects too.
    bool IsAlive(bool withChildren = true) const;
    // Seconds since Play, for drawing.
    float playTime() const { return static_cast<float>(Clock() - playStart_); }
    int liveParticles() const;
    // Appends the age in seconds of every live particle, youngest first, for drawing.
    void CollectParticleAges(std::vector<float>& out) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ParticleSystemTicker;
    // Birth times of a run's particles on the effect's own clock, from start until end.
    struct Births {
        double start = 0.0;
        double end = 0.0;
    };
    // The part of a run's births whose particles are alive now.
    bool LiveSpan(const Births& b, double& lo, double& hi) const;
    bool LiveSpanAt(const Births& b, double clock, double& lo, double& hi) const;
    int Count(const Births& b) const;
    bool IsAliveSelf() const;
    // Seconds this effect has run since it awoke, and the animator phases it ran in: what has
    // been kept, plus the ticker's part since the effect started running.
    double Clock() const;
    uint64_t Passes() const;
    // Emitting, and the emission's end not yet reached in a phase after the Play.
    bool Emitting() const;
    // Emitting() with the clock already read.
    bool EmittingAt(double clock) const;
    // The effect runs between its OnEnable and its OnDisable while the ticker holds it.
    void Run();
    void Halt();
    void PlaySelf();
    void StopSelf();
    void ClearSelf();

    bool emitting_ = false;    // since Play, until Stop or the end of the emission is seen
    bool running_ = false;     // the clock follows the ticker's sums
    double clock_ = 0.0;       // seconds run before the clock last started running
    uint64_t passes_ = 0;      // phases run before that
    double scaledMark_ = 0.0;  // the ticker's sums and phases when it started running
    double unscaledMark_ = 0.0;
    uint64_t passMark_ = 0;
    uint64_t playPass_ = 0;   // Passes() at the last Play
    double playStart_ = 0.0;  // clock_ at the last Play
    double clearedAt_ = 0.0;  // particles born before this were removed by Clear
    Births current_;
    Births earlier_;                            // what remains of the runs before the current one
    ParticleSystemTicker* registry_ = nullptr;  // the clock this runs on; null when none
    size_t registryIndex_ = 0;
};

}  // namespace ac
