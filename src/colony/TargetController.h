#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/PrefKey.h"
#include "platform/PrefStore.h"
#include "platform/Prefab.h"
#include "platform/Routine.h"
#include "platform/SingleInstance.h"

namespace ac {

class AntEater;
class GameObject;
class Label;
class MoveAnt;
class ParticleSystem;
class PrefStore;
class Transform;

// The food and the colony. The food side loads the current food, slides it in, sorts its parts
// nearest to the nest first and hands them out; the colony side restores the saved ants, adds
// workers, applies the upgrades, keeps the traps and schedules the ant eater's visits.
//
// The upgrade levels are per-world properties that read the store on every access (the world is
// the one "last_loaded_world" names, read again after every write to the store), so nothing here
// can go stale after a world switch. Speed(), asked by every ant every frame, keeps its value
// until the store's next write, which reads the same.
class TargetController : public SingleInstance<TargetController, InstanceRule::LatestWins> {
public:
    // Latest wins.

    // ---- per-world upgrade properties, read through to the store ----
    [[nodiscard]] int CargoCount()
        const;  // strength level: most parts per trip, multiplier of the pay
    void SetCargoCount(int value);
    [[nodiscard]] int SpeedLevel() const;
    void SetSpeedLevel(int value);
    [[nodiscard]] int TrapCount()
        const;  // traps owned and not yet used; a write refreshes the HUD's count
    void SetTrapCount(int value);
    [[nodiscard]] int TrapLevel() const;  // traps bought so far
    void SetTrapLevel(int value);
    [[nodiscard]] int AntCount() const;  // ants alive in this world's colony
    void SetAntCount(int value);
    [[nodiscard]] int AntLevel()
        const;  // workers bought, plus one; does not fall when ants are eaten
    void SetAntLevel(int value);

    // Base walking distance per frame: 0 while a popup or a tutorial step is showing, else
    // 0.02 + 0.002 x the stored speed level (read with default 0, so 0.02 before any purchase).
    [[nodiscard]] float Speed() const;
    // The same without the halt: what the speed level gives while the colony walks.
    [[nodiscard]] float LevelSpeed() const;

    // The food counter modulo the current world's number of foods; the setter writes the counter.
    [[nodiscard]] int LastLoadedFood() const;
    void SetLastLoadedFood(int value) { lastLoadedFood = value; }

    // ---- food side ----
    GameObject* TargetObjectParent = nullptr;  // the current food; none before the first load
    std::vector<Transform*> TargetObjects;     // eatable parts not yet handed out, nearest first
    GameObject* LastPart = nullptr;            // the farthest part when the list was sorted
    int currentCargoCount = 0;                 // parts of this food delivered (or lost) so far
    // Parts of the current food; the largest int until the first food is sorted, so that no food
    // counts as complete before then.
    int totalCargoCount = INT_MAX;
    int lastLoadedFood = 0;  // food counter of the current world
    // The current food is finished and its level step not made yet. Whoever makes the step (the
    // delivering ant a frame later, or the ant eater when it leaves) clears it, so a food is
    // counted exactly once; no visit begins while it is set.
    bool levelStepOwed = false;

    GameObject* FoodSpawnPosition = nullptr;  // a new food starts here, left of its resting place
    GameObject* FoodPosition = nullptr;       // where the food comes to rest
    GameObject* StartPosition = nullptr;      // nest exit; parts are sorted by distance to it
    PrefabRef StairsTemplate;                 // put under a high part while an ant climbs to it
    GameObject* AntEater = nullptr;           // the ant eater; present exactly while active

    // ---- colony side ----
    std::vector<PrefabRef> AntTemplates;  // one per world, indexed by world id
    PrefabRef BoostedAntTemplate;
    std::vector<MoveAnt*> AntList;           // regular ants, oldest first
    std::vector<MoveAnt*> tmpWaitedAntList;  // ants that came home while the ant eater was active

    // Switches the trails of every regular ant of the live colony on or off (the speed boost and
    // the tap bonus both light them); nothing without a colony.
    static void SetRosterTrails(bool on);
    int waitingAntCount = 0;
    bool isAntEaterActive = false;

    GameObject* AntSpawnPosition = nullptr;         // where a bought worker appears
    GameObject* EndPosition = nullptr;              // inside the nest, where ants rest
    GameObject* BoostedAntSpawnPosition = nullptr;  // where boosted ants appear
    GameObject* StartPosition2 = nullptr;           // delivery point, where gold is paid
    GameObject* EndPosition2 = nullptr;             // nest entrance
    GameObject* BoostedAntEndPosition = nullptr;    // where boosted ants leave the screen
    PrefabRef goldGainParticle;                     // burst at the delivery point

    Label* SpeedText = nullptr;
    Label* StrengthText = nullptr;
    Label* WorkerText = nullptr;
    ParticleSystem* spawnParticle1 = nullptr;  // nest bursts when a new ant sets out
    ParticleSystem* spawnParticle2 = nullptr;
    PrefabRef speedPowerUpParticle;  // shown on walking ants after a speed upgrade
    PrefabRef strPowerUpParticle;    // shown on walking ants after a strength upgrade

    void Start() override;  // the first-frame step: food, level texts, prices, ants, ant eater

    // ---- food side operations ----
    // Loads a food: the stored one at scene start (isInit), else the next one.
    void SetTargetObjectParent(bool isInit);
    // The next part to eat, removed from the list; null when none is left.
    Transform* GetTargetObject();
    // A part and its distance from the nest, for the sort.
    struct PartDistance {
        float distance;
        uint32_t order;  // its place in the list before the sort
        Transform* part;
    };
    // `distances` has room for every part: the sort allocates nothing.
    void SortList(std::vector<PartDistance>& distances);
    // Slides the food in; `parts` are its active objects, each before its children, the root
    // first, as the food change found them.
    Routine MoveFoodFromLeftSide(std::vector<Transform*> parts);

    // ---- colony side operations ----
    Routine InstantiateAnt(int count);
    void AddNewAnt();
    void IncreaseSpeed();
    void IncreaseCargoCount();
    void IncreaseTrapCount();
    void ReduceTrapCount(bool showPopUp);
    void AddBoostedAnt();
    Routine SpawnBoostedAntWithDelay();
    void AntSpawnWithDelayTrigger(float duration, bool stopRoutines);
    Routine SpawnAntWithDelay(float duration, bool stopRoutines, bool isNewFood);
    void TriggerSpawnParticle();
    void SetSpeedText();
    void SetStrengthText();
    void SetWorkerText();
    [[nodiscard]] ac::AntEater* GetAnteater() const;
    void ActivateAntEater();
    // Restarts the visit schedule with this period; a period of 0 or less (a bad setting) keeps
    // the one in use and is logged.
    void CancelInvokeAntEater(int duration);
    // The period the visit schedule runs with now, in seconds.
    [[nodiscard]] int antEaterPeriod() const { return antEaterPeriod_; }
    // A food was finished (its last part counted).
    void NoteFoodFinished() { levelStepOwed = true; }
    // Makes the level step of a finished food, once; nothing when none is owed.
    void MakeOwedLevelStep(bool openPopup);
    Routine WaitAndActivateTrapButton();

    // The current world, as the HUD read it at scene start.
    [[nodiscard]] int CurrentWorldId() const;

private:
    // The world "last_loaded_world" names, as the store holds it now.
    [[nodiscard]] int StoredWorld(const PrefStore& prefs) const;
    // The per-world values of the stored world, each read through a note of where the store
    // keeps it (see PrefReadNote): a trip's end and every change of the gold read several.
    enum class WorldValue { CargoCount, SpeedLevel, TrapCount, TrapLevel, AntCount, AntLevel };
    static constexpr size_t kWorldValues = 6;
    [[nodiscard]] int ReadWorldInt(WorldValue value, int defaultValue) const;
    void WriteWorldInt(std::string_view prefix, int value);
    GameObject& CreateAnt(const PrefabRef& prefab, const GameObject* at, bool pooled = false);
    void ShowPowerUpOnGroundedAnts(const PrefabRef& burst);
    void ScheduleAntEater(int period);
    void ResetAntEaterState();
    void SetClickerButtonActive(bool active);
    void SetUseTrapButtonActive(bool active);

    // The slide of the food being loaded; a newer food stops it, so that a slide never moves or
    // hands out the parts of a food that is gone.
    RoutineHandle slideRoutine_;
    int antEaterPeriod_ = 0;
    // Speed() as last read, with the store's write count at that moment.
    struct SpeedCache {
        const PrefStore* store = nullptr;
        uint64_t writes = 0;
        float speed = 0.f;
    };
    mutable SpeedCache speedCache_;
    // StoredWorld() as last read, with the store's write count at that moment, and where the
    // store keeps it.
    struct WorldCache {
        const PrefStore* store = nullptr;
        uint64_t writes = 0;
        int world = 0;
        PrefReadNote note;
    };
    mutable WorldCache worldCache_;
    // Each per-world value's key and note, for the world they were made for.
    struct WorldValueNote {
        bool made = false;
        int world = 0;
        PrefKey key{{}, 0};
        PrefReadNote note;
    };
    mutable std::array<WorldValueNote, kWorldValues> worldValueNotes_;
};

}  // namespace ac
