#include "colony/MoveAnt.h"

#include <algorithm>

#include "boosts/BoostController.h"
#include "boosts/ClickerController.h"
#include "colony/Bezier.h"
#include "colony/TargetController.h"
#include "economy/Converter.h"
#include "economy/GameResources.h"
#include "economy/GoldController.h"
#include "economy/MathHelper.h"
#include "economy/UIController.h"
#include "hazards/Chest.h"
#include "hazards/ChestController.h"
#include "platform/Animator.h"
#include "platform/AnimatorSystem.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/Mathf.h"
#include "platform/ParticleSystem.h"
#include "platform/PrefKey.h"
#include "platform/PrefStore.h"
#include "platform/Renderer.h"
#include "popups/ColonyHalt.h"
#include "popups/PopupController.h"
#include "services/EventTrackController.h"
#include "state/SaveKeys.h"

namespace ac {

namespace {

// Parts at this height or above are reached by climbing stairs.
constexpr float kHighPart = 0.6f;
// Parts are approached and bitten from this far in front (toward the nest).
constexpr float kBiteOffsetZ = 0.2f;
constexpr float kBiteSeconds = 3.f;
constexpr float kNear = 0.3f;
constexpr float kExact = 0.01f;

bool AntEaterShown(const TargetController& tc) {
    return tc.AntEater && tc.AntEater->activeSelf();
}

std::string ColorText(const Color& c) {
    return "RGBA(" + Converter::FormatFixed(c.r, 3) + ", " + Converter::FormatFixed(c.g, 3) + ", " +
           Converter::FormatFixed(c.b, 3) + ", " + Converter::FormatFixed(c.a, 3) + ")";
}

// Read at every delivered part: through a note of where the store keeps it (PrefReadNote).
int AteFoodWorld0() {
    static const PrefKey key(SaveKeys::AteFoodW, 0);
    thread_local PrefReadNote note;
    return Engine::Current().prefs().ReadInt(note, key.view(), 0);
}

void OpenTrapPopup() {
    if (PopupController::instance)
        PopupController::instance->OpenPopup(PopupType::TRAP);
}

}  // namespace

void MoveAnt::Start() {
    anim = GetComponent<Animator>();
}

void MoveAnt::OnDestroy() {
    // An eaten or departed ant must not stay behind in the roster's lists as a dangling entry.
    if (TargetController* tc = TargetController::instance) {
        std::erase(tc->AntList, this);
        std::erase(tc->tmpWaitedAntList, this);
    }
}

void MoveAnt::Play(const char* state) {
    if (!anim)
        anim = GetComponent<Animator>();
    if (anim)
        anim->Play(state);
}

// Inline in the walks, which ask it in nearly every frame of a trip.
[[gnu::always_inline]] inline float MoveAnt::WalkSpeed(bool isBoostedAnt) const {
    // While the colony holds still the base speed and the tap bonus both read 0, and so does
    // their sum: the halt is asked once.
    if (IsColonyHalted())
        return 0.f;
    float speed = TargetController::instance ? TargetController::instance->LevelSpeed() : 0.f;
    if (BoostController::instance && BoostController::instance->speedBoostIsActive)
        speed *= 2.f;
    if (isBoostedAnt)
        speed *= 2.f;
    if (ClickerController::instance)
        speed += ClickerController::instance->clickerAntSpeed;
    return speed;
}

namespace {

// One frame's walk toward a point. The test whether the ant is still farther than a distance and
// the step itself (Vec3::MoveTowards) need the same difference, square and root: they are found
// once, from the same values in the same order, so both come out as they would apart.
class WalkStep {
public:
    WalkStep(Transform& t, const Vec3& from, const Vec3& target)
        : t_(t),
          from_(from),
          target_(target),
          d_(target - from_),
          sq_(d_.sqrMagnitude()),
          dist_(std::sqrt(sq_)) {}
    [[nodiscard]] bool FartherThan(float distance) const { return dist_ > distance; }
    // Moves by at most `speed`, landing on the target when nearer.
    void Take(float speed) {
        if (sq_ == 0.f || (speed >= 0.f && sq_ <= speed * speed))
            t_.SetPosition(target_);
        else
            t_.SetPosition(from_ + d_ / dist_ * speed);
    }

private:
    Transform& t_;
    Vec3 from_;
    Vec3 target_;
    Vec3 d_;
    float sq_;
    float dist_;
};

}  // namespace

bool MoveAnt::StepToPoint(const Vec3& p, float near, bool isBoostedAnt) {
    Transform& t = transform();
    WalkStep step(t, t.position(), p);
    if (!step.FartherThan(near))
        return false;
    step.Take(WalkSpeed(isBoostedAnt));
    return true;
}

// On its curve an ant mostly lands on a point in one frame and finds itself there in the next.
// Standing on the point it is nowhere farther than a distance of 0 or more from it: the
// difference, its square and its root would all come out 0 (or not a number, for a point at
// infinity, which is not farther either), so the comparison of the place answers alone.
bool MoveAnt::StepAtSpeed(const Vec3& p, float near, float& speed, bool isBoostedAnt) {
    Transform& t = transform();
    const Vec3 from = t.position();
    if (near >= 0.f && from == p)
        return false;
    WalkStep step(t, from, p);
    if (!step.FartherThan(near))
        return false;
    if (speed == 0.f)
        speed = WalkSpeed(isBoostedAnt);
    step.Take(speed);
    return true;
}

float MoveAnt::GetSpeed(bool isBoostedAnt) const {
    return WalkSpeed(isBoostedAnt);
}

void MoveAnt::ActivateTrial() {
    if (Trial)
        Trial->SetActive(true);
}

void MoveAnt::DeactivateTrial() {
    if (Trial)
        Trial->SetActive(false);
}

void MoveAnt::PlayEatParticle(const Color& color) {
    if (!EatParticle)
        return;
    EatParticle->Stop();
    if (EatParticleRnd)
        EatParticleRnd->material().color = color;
    EatParticle->Play();
}

// ---- start of a trip --------------------------------------------------------------------------

Routine MoveAnt::WaitAndInit(bool isNewSpawn, bool isBoostedAnt, float duration) {
    TargetController* tc = TargetController::instance;
    if (!tc)
        co_return;

    if (tc->isAntEaterActive) {
        tc->waitingAntCount += 1;
        tc->tmpWaitedAntList.push_back(this);
        const bool trapTutorialDone =
            gameObject().engine().prefs().GetInt(SaveKeys::ComplateGuidanceTrap, 0) == 1;
        if (tc->waitingAntCount == static_cast<int>(tc->AntList.size()) && trapTutorialDone &&
            tc->isAntEaterActive) {
            OpenTrapPopup();
        }
        co_return;
    }

    TargetObject = tc->GetTargetObject();
    if (TargetObject) {
        if (isNewSpawn && !isBoostedAnt)
            tc->TriggerSpawnParticle();
        co_await Seconds(duration);
        StartRoutine(MoveToTarget(TargetObject, isNewSpawn, isBoostedAnt));
        co_return;
    }

    if (!isBoostedAnt) {
        if (isNewSpawn && tc->EndPosition)
            transform().SetPosition(tc->EndPosition->transform().position());
        co_return;
    }

    // A boosted ant has one trip to make: it keeps asking until a part is free.
    while (true) {
        co_await Seconds(1.0);
        tc = TargetController::instance;
        if (!tc)
            co_return;
        TargetObject = tc->GetTargetObject();
        if (TargetObject) {
            co_await Seconds(duration);
            StartRoutine(MoveToTarget(TargetObject, isNewSpawn, isBoostedAnt));
            co_return;
        }
    }
}

// ---- the trip ---------------------------------------------------------------------------------

Color MoveAnt::BiteColor(const Transform& part) const {
    // The crumbs' own colour, read from its text once.
    static const Color kCrumbs = Converter::HexToColor("5C432A");
    Color color = kCrumbs;
    // The colour's text is built only when someone reads the log.
    if (Debug::enabled())
        Debug::Log("Eat color: ", ColorText(color));
    const Renderer* renderer = part.gameObject().GetComponent<Renderer>();
    if (renderer && renderer->materials.size() > 1) {
        for (const Material& m : renderer->materials) {
            if (m.hasMainTexture())
                continue;
            color = m.color;
            if (Debug::enabled())
                Debug::Log("Eat new color: ", ColorText(color));
            break;
        }
    }
    return color;
}

void MoveAnt::RemoveStairs() {
    if (!stairs)
        return;
    gameObject().engine().Destroy(*stairs);
    stairs = nullptr;
    if (AntShadow)
        AntShadow->SetActive(true);
}

int MoveAnt::ChooseCargoCount(TargetController& tc, bool isBoostedAnt) {
    int cargoCount = tc.CargoCount();
    if (cargoCount > 1 && !isBoostedAnt) {
        cargoCount = gameObject().engine().random().Range(1, cargoCount + 1);
        Debug::Log("cargo count ", cargoCount);
    }
    return cargoCount;
}

void MoveAnt::PlaceStairsUnderHighPart(TargetController& tc, Transform& part) {
    if (TargetPosition.y < kHighPart)
        return;
    if (tc.StairsTemplate) {
        stairs = &gameObject().engine().InstantiatePooled(tc.StairsTemplate, part.parent());
        Vec3 local = part.localPosition();
        local.y -= 0.2f;
        stairs->transform().SetLocalPosition(local);
        stairs->SetLayerRecursivelyActive(Layers::Ant);
    }
    if (AntShadow)
        AntShadow->SetActive(false);
}

void MoveAnt::StartBite(Transform& part) {
    Play("AntBite");
    if (antEatSource)
        antEatSource->PlayOneShot(antEatSoundClip);
    PlayEatParticle(BiteColor(part));
}

// Inline in the bite's wait, which calls it in every frame of a bite. The frame with poses goes
// on in a call of its own as the last thing done, so that a frame without keeps to a few
// registers and saves none.
[[gnu::always_inline]] inline bool MoveAnt::ChewFrame(Transform& part, float& bitten,
                                                      Random& random, const AnimatorSystem& poses) {
    const float dt = Time::deltaTime();
    const float s = 1.f - (bitten + dt) / kBiteSeconds;
    part.SetLocalScale(Vec3(s, s, s));
    if (poses.applyPoses())
        return WobbleAndChew(part, bitten, random, dt);
    // The wobble only shows: where nobody watches (poses off) its three draws are passed over
    // unmade, so that every later draw stays the same, and the rotation is skipped.
    random.Discard(3);
    bitten += dt;
    return false;
}

[[gnu::noinline]] bool MoveAnt::WobbleAndChew(Transform& part, float& bitten, Random& random,
                                              float dt) {
    Wobble(part, random, dt);
    bitten += dt;
    return false;
}

// Out of line, so that a frame without poses keeps to a few registers.
[[gnu::noinline]] void MoveAnt::Wobble(Transform& part, Random& random, float dt) {
    const float rx = random.Range(-1.f, 1.f) * 180.f * dt;
    const float ry = random.Range(-1.f, 1.f) * 180.f * dt;
    const float rz = random.Range(-1.f, 1.f) * 180.f * dt;
    part.Rotate(Vec3(rx, ry, rz));
}

void MoveAnt::StackOnBack(Transform& part, int index) {
    part.SetLocalScale(Vec3(0.2f, 0.2f, 0.2f));
    part.SetParent(&transform(), true);
    part.gameObject().SetLayer(Layers::Ant);
    part.SetLocalPosition(Vec3(0.f, 0.05f + 0.1f * float(index + 1), 0.f));
    Play("ANT-WALK");
}

void MoveAnt::PayForTrip(TargetController& tc) {
    if (tc.goldGainParticle)
        gameObject().engine().InstantiatePooled(tc.goldGainParticle, nullptr, TargetPosition);
    if (GoldController::instance) {
        const int world = UIController::instance ? UIController::instance->worldId : 0;
        GoldController::instance->IncreaseGold(
            MathHelper::CalculateAntGain(world, tc.CargoCount()));
    }
}

bool MoveAnt::FinishFood(TargetController& tc) {
    tc.NoteFoodFinished();
    tc.waitingAntCount = static_cast<int>(tc.AntList.size());
    if (AntEaterShown(tc)) {
        // The ant eater makes the level step when it leaves; the count is kept for it.
        if (tc.isAntEaterActive)
            OpenTrapPopup();
        return false;
    }
    tc.currentCargoCount = 0;
    return true;
}

Vec3 MoveAnt::BitePoint(const Transform& part) {
    Vec3 p = part.position();
    p.z -= kBiteOffsetZ;
    return p;
}

bool MoveAnt::AimAt(Transform& part) {
    TargetPosition = BitePoint(part);
    cargoList.push_back(&part.gameObject());
    return TargetObject != nullptr;
}

void MoveAnt::FaceTarget() {
    transform().LookAt(TargetPosition);
    Play("ANT-WALK");
}

void MoveAnt::AimHome(const TargetController& tc) {
    TargetObject = nullptr;
    Play("ANT-WALK");
    isGrounded = true;
    TargetPosition = tc.StartPosition2->transform().position();
    TargetPosition.y = 0.f;
    transform().LookAt(TargetPosition);
}

bool MoveAnt::StepToTarget(bool isBoostedAnt) {
    return StepToPoint(TargetPosition, kNear, isBoostedAnt);
}

void MoveAnt::AimAtNestStart(const TargetController& tc) {
    TargetPosition = tc.StartPosition->transform().position();
    transform().LookAt(TargetPosition);
}

bool MoveAnt::AimsHigh() {
    if (TargetPosition.y < kHighPart) {
        TargetPosition.y = 0.f;  // bitten standing on the ground
        return false;
    }
    return true;
}

bool MoveAnt::ClimbsDown(bool always) const {
    return always || TargetPosition.y >= kHighPart;
}

void MoveAnt::FinishTrip(TargetController& tc, bool isBoostedAnt) {
    Deliver();
    const bool foodEaten = tc.currentCargoCount >= tc.totalCargoCount;
    if (foodEaten)
        StartRoutine(WaitAndSetNewTarget(FinishFood(tc)));
    else if (!isBoostedAnt)
        StartRoutine(WaitAndInit(false, false, 0.f));
}

bool MoveAnt::TakeNextPart(TargetController& tc) {
    TargetObject = tc.GetTargetObject();
    return TargetObject != nullptr;
}

// The walks and the bite that wait frame by frame stay in this routine, so that the ants take
// their turns (and their random draws) in the order their trips began. A leg that waits frame by
// frame is a routine of its own where it is started after this one has waited (its place among
// the routines of a frame is where it was started); a leg that runs at once, or whose walk starts
// in the same moment as this routine, runs here: the order of every wait stays the same, with
// fewer routines started and walked.
Routine MoveAnt::MoveToTarget(Transform* part, bool isNewSpawn, bool isBoostedAnt) {
    TargetController* tc = TargetController::instance;
    if (!tc || !part)
        co_return;

    Play("ANT-WALK");
    // A bought worker starts its curve from where it was placed; the others walk to the nest's
    // exit first.
    if (!isNewSpawn) {
        AimAtNestStart(*tc);
        co_await StepEachFrame([&] { return StepToPoint(TargetPosition, kExact, isBoostedAnt); });
    }
    const int cargoCount = ChooseCargoCount(*tc, isBoostedAnt);
    cargoList.reserve(size_t(cargoCount));
    co_await StartRoutine(MoveWithCurve(BitePoint(*part), isBoostedAnt));

    for (int i = 0; i < cargoCount && AimAt(*part); ++i) {
        // A high part is reached by stairs; from the second part on, the ant first walks on the
        // ground to below it.
        if (AimsHigh() && i > 0)
            co_await StartRoutine(MoveToGroundPositionOfTarget(TargetPosition, isBoostedAnt));
        PlaceStairsUnderHighPart(*tc, *part);
        FaceTarget();
        co_await StepEachFrame([&] { return StepToTarget(isBoostedAnt); });

        // The bite runs on frame time: it ends on time even while the walking speed reads 0.
        // Its first frame chews here; each later frame chews in the wait's own condition, where
        // and when this routine would have been resumed for it (in its turn among the routines
        // of the frame), without resuming it, and the trip goes on in the frame after the last
        // chew, as a frame-by-frame loop would.
        StartBite(*part);
        {
            Random& random = gameObject().engine().random();
            const AnimatorSystem& poses = PoseSystem();
            float bitten = 0.f;
            ChewFrame(*part, bitten, random, poses);
            co_await Until([part, &bitten, &random, &poses] {
                if (!(bitten < kBiteSeconds))
                    return true;
                return ChewFrame(*part, bitten, random, poses);
            });
        }
        // Onto the back: parts stack 0.1 apart from 0.15 up, in the order taken.
        StackOnBack(*part, i);

        // Another part when the strength allows one; down to the ground from a high part, or
        // when no part is left to go on with.
        const bool more = i + 1 < cargoCount;
        const bool goesOn = more && TakeNextPart(*tc);
        if (ClimbsDown(more && !goesOn))
            co_await StartRoutine(MoveToGround(isBoostedAnt));
        RemoveStairs();
        if (!goesOn)
            break;
        part = TargetObject;
    }

    AimHome(*tc);
    co_await StepEachFrame([&] { return StepToTarget(isBoostedAnt); });

    // At the nest: the pay (for the strength level, not for the parts actually carried), the
    // delivery inside and the next trip: a worker sets out again while food is left; a boosted
    // ant leaves the screen.
    isGrounded = false;
    PayForTrip(*tc);
    co_await StartRoutine(MoveToNestEndPosition(isBoostedAnt));
    FinishTrip(*tc, isBoostedAnt);
    if (isBoostedAnt) {
        co_await StartRoutine(MoveToNestStartPosition(true));
        co_await StartRoutine(MoveToBoostedEndPosition(true));
    }
}

namespace {

// The first food's quarters, reported once as the player's first steps.
void TrackFirstFoodProgress(int count) {
    EventTrackController* events = EventTrackController::instance;
    if (!events)
        return;
    if (count == 10)
        events->TrackFirstFoodQuarterCompleted();
    if (count == 20)
        events->TrackFirstFoodHalfCompleted();
    if (count == 30)
        events->TrackFirstFoodThreeQuarterCompleted();
}

// The lesson chests of the first three foods, each at its own delivered part.
void OfferLessonChest(int count, int foodsEaten) {
    int chestType = -1;
    if (count == 15 && foodsEaten == 0)
        chestType = static_cast<int>(PopupType::GOLD2X);
    if (count == 40 && foodsEaten == 1)
        chestType = static_cast<int>(PopupType::SPEED2X);
    if (count == 80 && foodsEaten == 2)
        chestType = static_cast<int>(PopupType::ANT_FORCE);
    ChestController* chests = ChestController::instance;
    if (chestType >= 0 && chests && !chests->chests.empty() && chests->chests.front())
        chests->chests.front()->InitChest(chestType, false);
}

}  // namespace

void MoveAnt::Deliver() {
    TargetController& tc = *TargetController::instance;
    Engine& engine = gameObject().engine();
    for (GameObject* part : cargoList) {
        if (part == tc.LastPart)
            Debug::Log("Food is completed");
        engine.Destroy(*part);
        tc.currentCargoCount += 1;
        const int ate0 = AteFoodWorld0();
        if (ate0 == 0)
            TrackFirstFoodProgress(tc.currentCargoCount);
        OfferLessonChest(tc.currentCargoCount, ate0);
    }
    cargoList.clear();
}

// ---- walking helpers --------------------------------------------------------------------------

Routine MoveAnt::MoveWithCurve(Vec3 targetTransform, bool isBoostedAnt) {
    TargetController* tc = TargetController::instance;
    if (!tc || !Bezier::instance)
        co_return;
    isGrounded = true;

    const Vec3 nest = tc->StartPosition->transform().position();
    const float d = targetTransform.z - nest.z;
    const float bounds = GameResources::instance ? GameResources::instance->distanceOfBounds : 0.f;
    Random& random = gameObject().engine().random();
    const float x = nest.x + random.Range(-bounds, bounds);
    // An absolute z, not added to the nest's z: the nest exit stands at z = 0.
    const float z = random.Range(0.35f * d, 0.75f * d);
    NewPosition = Vec3(x, 0.f, z);

    // One walk out at a time per ant: the points live in the ant and keep their storage.
    std::vector<Vec3>& tmpPath = curvePath;
    Bezier::instance->DrawLinearCurve(transform().position(), NewPosition,
                                      Vec3(targetTransform.x, 0.f, targetTransform.z), tmpPath);
    RoutineHandle routine = StartTurn(Quat::LookRotation(tmpPath.front(), Vec3::up()), 100.f);
    co_await Seconds(0.1);
    StopRoutine(routine);

    // The speed is sampled once per point (and re-read only while it is 0), so a tap or boost
    // takes effect from the next point on. The last point is never walked to. An ant passes a
    // point in about a frame, so the walk from point to point is one step of a frame: it turns to
    // the next point and reads the speed where the point before is reached.
    size_t c = 0;
    bool atPoint = true;  // the turn and the speed for point c are still to come
    float tmpSpeed = 0.f;
    co_await StepEachFrame([&] {
        while (true) {
            if (atPoint) {
                if (c + 1 >= tmpPath.size())
                    return false;
                transform().LookAt(tmpPath[c]);
                tmpSpeed = WalkSpeed(isBoostedAnt);
                atPoint = false;
            }
            if (StepAtSpeed(tmpPath[c], kExact, tmpSpeed, isBoostedAnt))
                return true;
            ++c;
            atPoint = true;
        }
    });
    isGrounded = false;
}

Routine MoveAnt::MoveToGround(bool isBoostedAnt) {
    Vec3 groundposition = transform().position();
    groundposition.y = 0.f;
    co_await StepEachFrame([&] { return StepToPoint(groundposition, kExact, isBoostedAnt); });
}

Routine MoveAnt::MoveToGroundPositionOfTarget(Vec3 targetTransform, bool isBoostedAnt) {
    const Vec3 point(targetTransform.x, 0.f, targetTransform.z);
    transform().LookAt(point);
    co_await StepEachFrame([&] { return StepToPoint(point, kExact, isBoostedAnt); });
}

Routine MoveAnt::MoveToNestStartPosition(bool isBoostedAnt) {
    TargetController* tc = TargetController::instance;
    if (!tc)
        co_return;
    AimAtNestStart(*tc);
    co_await StepEachFrame([&] { return StepToPoint(TargetPosition, kExact, isBoostedAnt); });
}

Routine MoveAnt::MoveToNestEndPosition(bool isBoostedAnt) {
    TargetController* tc = TargetController::instance;
    if (!tc)
        co_return;
    TargetPosition = tc->EndPosition2->transform().position();
    transform().LookAt(TargetPosition);
    co_await StepEachFrame([&] { return StepToPoint(TargetPosition, kNear, isBoostedAnt); });
    transform().SetPosition(tc->EndPosition->transform().position());
}

Routine MoveAnt::MoveToBoostedEndPosition(bool isBoostedAnt) {
    TargetController* tc = TargetController::instance;
    if (!tc)
        co_return;
    TargetPosition = tc->BoostedAntEndPosition->transform().position();
    RotateTrigger(Quat::LookRotation(TargetPosition, Vec3::up()), 100.f);
    co_await StepEachFrame([&] { return StepToPoint(TargetPosition, kNear, isBoostedAnt); });
    gameObject().engine().Destroy(gameObject());
    if (BoostController::instance && BoostController::instance->WorkerBoostIcon) {
        BoostController::instance->WorkerBoostIcon->SetActive(false);
    }
}

Routine MoveAnt::WaitAndSetNewTarget(bool openPopup) {
    co_await NextFrame();
    TargetController* tc = TargetController::instance;
    // While the ant eater is shown it counts the food itself when it leaves; a food it has
    // counted already is not counted again.
    if (!tc || AntEaterShown(*tc))
        co_return;
    tc->MakeOwedLevelStep(openPopup);
}

// ---- turning ----------------------------------------------------------------------------------

void MoveAnt::RotateTrigger(const Quat& rotation, float speed) {
    if (rotateRoutine.running()) {
        StopRoutine(rotateRoutine);
        transform().SetRotation(tmpRotation);
    }
    rotateRoutine = StartTurn(rotation, speed);
}

const AnimatorSystem& MoveAnt::PoseSystem() {
    if (!poseSystem_)
        poseSystem_ = &gameObject().engine().GetSystem<AnimatorSystem>();
    return *poseSystem_;
}

bool MoveAnt::PosesShown() {
    return PoseSystem().applyPoses();
}

RoutineHandle MoveAnt::StartTurn(const Quat& rotation, float speed) {
    // Only the picture shows a turn: no rule reads an ant's rotation. Where nobody watches
    // (poses off) the ant takes the turn's end at once and no routine plays it frame by frame.
    if (!PosesShown()) {
        tmpRotation = rotation;
        transform().SetRotation(rotation);
        return {};
    }
    return StartRoutine(Rotate(rotation, speed));
}

Routine MoveAnt::Rotate(Quat rotation, float speed) {
    tmpRotation = rotation;
    float t = 0.f;
    while (Quat::Angle(transform().rotation(), rotation) > 1.f) {
        t += Time::deltaTime();
        const float base = TargetController::instance ? TargetController::instance->Speed() : 0.f;
        const float factor = Mathf::Clamp(t * (base * speed) / rotateStep, 0.f, 1.f);
        transform().SetRotation(Quat::Slerp(transform().rotation(), rotation, factor));
        co_await NextFrame();
    }
}

// ---- stopping ---------------------------------------------------------------------------------

void MoveAnt::StopAllMovements() {
    // An ant on its way to a part, or biting one, is left to finish.
    if (TargetObject)
        return;
    HandOverCargo();
    Play("Default");
    StopAllRoutines();
}

namespace {

// Compares addresses only: a part of a food that has been replaced is gone and must not be read.
bool IsChildOf(const Transform* parent, const GameObject* part) {
    if (!parent)
        return false;
    const auto& children = parent->children();
    return std::any_of(children.begin(), children.end(),
                       [&](const Transform* c) { return &c->gameObject() == part; });
}

}  // namespace

void MoveAnt::GiveUpTrip() {
    // The trip ends in this frame: a routine resuming after the catch could take one more part
    // off the food's list, and that one would go with the ant.
    StopAllRoutines();
    TargetController* tc = TargetController::instance;
    if (!tc)
        return;
    const Transform* food = tc->TargetObjectParent ? &tc->TargetObjectParent->transform() : nullptr;
    // The part it was sent to but has not reached was taken off the food's list as well.
    if (TargetObject) {
        GameObject* next = &TargetObject->gameObject();
        if (std::find(cargoList.begin(), cargoList.end(), next) == cargoList.end() &&
            IsChildOf(food, next))
            cargoList.push_back(next);
        TargetObject = nullptr;
    }
    // Only parts still here count: on its back, or still on the current food.
    std::erase_if(cargoList, [&](const GameObject* part) {
        return !IsChildOf(&transform(), part) && !IsChildOf(food, part);
    });
    if (stairs && IsChildOf(food, stairs))
        gameObject().engine().Destroy(*stairs);
    stairs = nullptr;
    HandOverCargo();
}

void MoveAnt::HandOverCargo() {
    TargetController* tc = TargetController::instance;
    if (!tc)
        return;
    Engine& engine = gameObject().engine();
    const bool wasFinished = tc->currentCargoCount >= tc->totalCargoCount;
    for (GameObject* part : cargoList) {
        if (part == tc->LastPart)
            Debug::Log("Food is completed");
        engine.Destroy(*part);
        tc->currentCargoCount += 1;
    }
    const bool finishes = !wasFinished && tc->currentCargoCount >= tc->totalCargoCount;
    cargoList.clear();
    TargetObject = nullptr;
    if (finishes)
        tc->NoteFoodFinished();
    if (tc->currentCargoCount >= tc->totalCargoCount && !AntEaterShown(*tc)) {
        tc->currentCargoCount = 0;
        // The food was finished here, not by a delivery: its level step is made now, or the
        // colony would wait for a food that never comes.
        tc->MakeOwedLevelStep(true);
    }
}

}  // namespace ac
