#pragma once

#include <vector>

#include "platform/Audio.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Quat.h"
#include "platform/Routine.h"
#include "platform/Vec3.h"

namespace ac {

class Animator;
class AnimatorSystem;
class AudioSource;
class GameObject;
class ParticleSystem;
class Random;
class Renderer;
class TargetController;
class Transform;

// One ant. It runs an endless chain of trips: out of the nest, along a curve to the food, bite
// one to several parts (climbing stairs to high ones), carry them home, get paid at the delivery
// point, drop them inside the nest and start again. A boosted ant makes one faster trip and then
// leaves the screen. Walking is a fixed distance per frame; timers run on scaled frame time.
class MoveAnt : public Component {
public:
    Vec3 TargetPosition;                    // where the current step walks to
    Transform* TargetObject = nullptr;      // the part being approached or bitten; none otherwise
    float rotateStep = 1.f;                 // divisor of the turning rate
    RoutineHandle rotateRoutine;            // the turn started by RotateTrigger, if any
    std::vector<GameObject*> cargoList;     // parts taken on this trip, in the order taken
    std::vector<Vec3> curvePath;            // the points of the walk out, kept from trip to trip
    GameObject* Trial = nullptr;            // trail shown while the colony is sped up
    ParticleSystem* EatParticle = nullptr;  // crumbs while biting
    GameObject* AntShadow = nullptr;        // hidden while the ant climbs stairs
    Renderer* EatParticleRnd = nullptr;     // its material colour is set per bite
    Animator* anim = nullptr;               // found on the ant's object on its first frame
    AudioSource* antEatSource = nullptr;
    AudioClipRef antEatSoundClip;
    Vec3 NewPosition;              // control point of the last curve walked
    bool isGrounded = false;       // walking the curve out or walking home on the ground
    GameObject* stairs = nullptr;  // stairs under the current high part, if any
    Quat tmpRotation;              // target of the turn in progress

    void Start() override;
    void OnDestroy() override;

    // Starts a trip: takes a part and sets out after `duration` seconds (at least one frame), or
    // joins the waiting list while the ant eater is active.
    Routine WaitAndInit(bool isNewSpawn, bool isBoostedAnt, float duration);
    // One whole trip, from leaving the nest to the delivery.
    Routine MoveToTarget(Transform* part, bool isNewSpawn, bool isBoostedAnt);
    // Delivers what the ant carries and stops it, unless it is on its way to a part.
    void StopAllMovements();
    // Counts every part the ant has taken from the food (carried or still being reached) as
    // delivered. Called for an ant that leaves the colony in the middle of a trip: its parts are
    // gone from the food's list, and without this the food could never be finished.
    void HandOverCargo();
    // For an ant caught in the middle of a trip: stops it at once and hands over what it had
    // taken (carried, being bitten, or only sent to), so that the food can still be finished.
    void GiveUpTrip();
    // Distance per frame.
    [[nodiscard]] float GetSpeed(bool isBoostedAnt) const;
    void ActivateTrial();
    void DeactivateTrial();
    void RotateTrigger(const Quat& rotation, float speed);
    void PlayEatParticle(const Color& color);

    Routine MoveWithCurve(Vec3 targetTransform, bool isBoostedAnt);
    Routine MoveToGround(bool isBoostedAnt);
    Routine MoveToGroundPositionOfTarget(Vec3 targetTransform, bool isBoostedAnt);
    Routine MoveToNestStartPosition(bool isBoostedAnt);
    Routine MoveToNestEndPosition(bool isBoostedAnt);
    Routine MoveToBoostedEndPosition(bool isBoostedAnt);
    Routine WaitAndSetNewTarget(bool openPopup);
    Routine Rotate(Quat rotation, float speed);

private:
    // GetSpeed, inline where the walks ask it.
    [[nodiscard]] float WalkSpeed(bool isBoostedAnt) const;
    // One frame's step of `speed` toward p, landing on p when nearer, unless the ant is within
    // `near` of p (false, no step); a speed of 0 is read again (the walk along the curve keeps the
    // speed it read at a point). The caller then waits a frame.
    bool StepAtSpeed(const Vec3& p, float near, float& speed, bool isBoostedAnt);
    void Play(const char* state);
    // The colour of the crumbs for a part: the first untextured material when it has several.
    [[nodiscard]] Color BiteColor(const Transform& part) const;
    void Deliver();
    void RemoveStairs();

    // The named steps of one trip (MoveToTarget): how many parts to take, the stairs up to a high
    // part, the bite (its start and each frame of chewing, which returns the frame's seconds), the
    // part stacked on the back, the pay at the nest, and the end of the food (true when the next
    // food's popup opens).
    int ChooseCargoCount(TargetController& tc, bool isBoostedAnt);
    void PlaceStairsUnderHighPart(TargetController& tc, Transform& part);
    void StartBite(Transform& part);
    // A frame of chewing: the part shrinks by the frame's share of the bite and the frame's
    // seconds are added to `bitten`; false, the bite's wait goes on.
    static bool ChewFrame(Transform& part, float& bitten, Random& random,
                          const AnimatorSystem& poses);
    // The rest of a chewing frame where poses are shown: the part's turn (three draws, in this
    // order), then the frame's seconds added.
    static bool WobbleAndChew(Transform& part, float& bitten, Random& random, float dt);
    static void Wobble(Transform& part, Random& random, float dt);
    void StackOnBack(Transform& part, int index);
    void PayForTrip(TargetController& tc);
    bool FinishFood(TargetController& tc);
    // The trip's legs: the point in front of a part; aiming at a part (false when the ant has
    // none any more), facing it, aiming home, aiming at the nest's exit; one frame's step toward
    // the aim (false once near) or toward a point (false once within `near`); whether the part
    // aimed at is high (else the aim comes down to the ground); whether the ant climbs down after
    // a bite (always, or only from a high part); the next part for the same trip (false when
    // none is left); and the delivery at the nest with the food's end or, for a worker, the next
    // trip.
    [[nodiscard]] static Vec3 BitePoint(const Transform& part);
    bool AimAt(Transform& part);
    void FaceTarget();
    void AimHome(const TargetController& tc);
    void AimAtNestStart(const TargetController& tc);
    bool StepToTarget(bool isBoostedAnt);
    bool StepToPoint(const Vec3& p, float near, bool isBoostedAnt);
    bool AimsHigh();
    [[nodiscard]] bool ClimbsDown(bool always) const;
    bool TakeNextPart(TargetController& tc);
    void FinishTrip(TargetController& tc, bool isBoostedAnt);
    // Whether the animators pose their objects, that is whether anybody watches.
    bool PosesShown();
    const AnimatorSystem& PoseSystem();
    // Turns toward rotation over frames (Rotate) where poses are shown, at once where not.
    RoutineHandle StartTurn(const Quat& rotation, float speed);
    const AnimatorSystem* poseSystem_ = nullptr;  // found on the first look
};

}  // namespace ac
