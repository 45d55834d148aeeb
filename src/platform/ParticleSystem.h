#pragma once

#include "platform/Color.h"
#include "platform/Component.h"

namespace ac {

// A particle effect, simulated only as far as the game needs: it emits for `duration` seconds
// after Play (for ever when looping) and its particles live `lifetime` seconds. IsAlive is true
// while it emits or has live particles, child effects included. The window build draws the
// particles it reports.
class ParticleSystem : public Component {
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

    void Play();
    void Stop();  // stops emitting; live particles fade out
    void Clear();
    bool isPlaying() const { return emitting_; }
    // True while emitting or while particles live, checking child effects too.
    bool IsAlive() const;
    // Seconds since Play, for drawing.
    float playTime() const { return playTime_; }
    int liveParticles() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Tick(float dt);

private:
    bool IsAliveSelf() const;
    bool emitting_ = false;
    float playTime_ = 0.f;
    float sinceStop_ = 1e9f;
};

}  // namespace ac
