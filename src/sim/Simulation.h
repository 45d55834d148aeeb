#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/PrefStore.h"
#include "sim/Autoplayer.h"
#include "sim/Milestone.h"
#include "sim/SimSample.h"
#include "state/SaveKeys.h"

namespace ac {

class Engine;
class PrefStore;
class SilentBackend;
class ManualClock;
class LocalAdMediation;
class LocalAnalytics;

struct SimulationOptions {
    double hours = 1.0;
    uint64_t seed = 1;
    Autoplayer::Policy policy = Autoplayer::Policy::Greedy;
    // The store to play on; null gives a fresh install (an empty store in memory). A store
    // passed in must outlive the simulation.
    PrefStore* prefs = nullptr;
    // Closes the game after every `sessionMinutes` of play and opens it again `awayMinutes` of
    // wall-clock time later, so that the gold earned while away is part of the run; 0 never
    // closes it. Time away is not game time: the run's hours count play only.
    double awayMinutes = 0.0;
    double sessionMinutes = 60.0;
    // Called after every simulated minute with the sample just taken; return false to stop.
    std::function<bool(const SimSample&)> onMinute;
    // Where the run's analytics and attribution events go, as JSON lines stamped with the
    // simulated clock; empty sends them nowhere.
    std::string eventLog;
};

// Runs the game scene headlessly, as fast as the machine allows: the same game code as the
// window build, on a silent device and a manual clock that starts at a fixed moment, stepped
// frame by frame with the autoplayer. The same seed, policy and save give the same run.
//
// One simulation at a time: the game's controllers publish class-wide instances.
class Simulation {
public:
    static constexpr int kFramesPerMinute = 60 * 60;
    static constexpr int kWorldCount = 5;

    explicit Simulation(SimulationOptions options);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // A colony that earned nothing for this long before the end of a run stood still.
    static constexpr int kStandstillMinutes = 10;

    // Steps the whole run; progress(fraction done) is called after every simulated minute.
    void Run(const std::function<void(double)>& progress = {});
    // Steps one frame: the autoplayer looks, then the game runs its frame.
    void StepFrame();
    // What the store says now; allocates nothing.
    SimSample Sample() const;

    const std::vector<SimSample>& samples() const { return samples_; }
    // The moments, purchases, ant eater visits and foods eaten again of the run, in time order.
    const std::vector<Milestone>& milestones() const { return milestones_; }
    // The longest stretch of game time in which the colony neither earned nor delivered a part,
    // the end of the run included.
    double longestStillMinutes() const;
    // The colony stood still: once it went kStandstillMinutes without earning or delivering.
    bool stoodStill() const { return longestStillMinutes() >= kStandstillMinutes; }
    // Gold earned per minute (whatever was spent) over the last ten minutes of the run.
    double goldPerMinuteAtEnd() const;
    // Gold earned (whatever was spent) per hour of game time over the whole run.
    double goldPerHour() const;
    // All the gold paid for purchases since the run began.
    double goldSpent() const { return spent_; }
    int64_t frames() const { return frames_; }
    Engine& engine() { return *engine_; }
    PrefStore& prefs() { return *prefs_; }
    const Autoplayer& player() const { return player_; }
    int absences() const { return absences_; }
    // Closes the game (as a player does), moves the wall clock on and opens it again.
    void CloseAndReopen(double awayMinutes);

private:
    // A key the simulator reads in its frames' watching, with the reader's note of where the
    // store keeps its value (PrefReadNote): the same answer as a look-up, mostly without one.
    struct NotedKey {
        std::string key;
        mutable PrefReadNote note;
        int Int(const PrefStore& prefs, int defaultValue) const {
            return prefs.ReadInt(note, key, defaultValue);
        }
        float Float(const PrefStore& prefs, float defaultValue) const {
            return prefs.ReadFloat(note, key, defaultValue);
        }
    };
    struct WorldKeys {
        NotedKey antCount, speedLevel, cargoCount, trapLevel, ateFood, completed, bought;
    };
    // What every frame reads of the save: the gold, the world and its ants.
    struct FrameReads {
        float gold = 0.f;
        int world = 0;
        int ants = 1;
    };
    // Read again only after a write to the store: most frames write nothing. Inline: asked
    // twice a frame and at every look.
    const FrameReads& ReadFrameValues() {
        if (frameReadsAt_ == prefs_->writeCount()) [[likely]]
            return frameReads_;
        return ReadFrameValuesAgain();
    }
    const FrameReads& ReadFrameValuesAgain();
    void CheckMilestones();
    void Note(const SimSample& s, std::string what);
    void NoteStandstill();
    void OpenGame();
    // Counts the ant eater's visits, the ants it ate and the traps that ended its visits, and
    // notes each visit; `world` and `ants` are the saved ones after this frame.
    void WatchHazards(int world, int ants);
    // Notes what the frame bought: an ant, an upgrade level or a trap that rose, or a world;
    // `paid` is the gold the balance lost in the frame.
    void WatchPurchases(double paid, int world, int ants);
    // Notes the speed and strength levels and traps bought that rose since the last look, the
    // first with `cost` (then 0); looked at when gold was paid and a few times a second.
    void NoteUpgradesBought(int world, int ants, double& cost);
    void NotePurchase(std::string what, int level, double cost, int world, int ants);
    // The world the save shows bought since the last call, or -1.
    int NewlyOwnedWorld();
    // Notes the frames in which the colony earned or delivered.
    void WatchWork(bool earned);

    SimulationOptions options_;
    std::unique_ptr<PrefStore> ownPrefs_;
    PrefStore* prefs_;
    std::unique_ptr<SilentBackend> backend_;
    std::unique_ptr<ManualClock> clock_;
    std::unique_ptr<LocalAnalytics> events_;
    // The device's own ad service, so that rewarded offers (the flying ant's boost) can be
    // taken; it outlives the engine, whose objects hold its timers.
    std::unique_ptr<LocalAdMediation> ads_;
    std::unique_ptr<Engine> engine_;
    Autoplayer player_;
    std::array<WorldKeys, kWorldCount> keys_;
    NotedKey goldKey_{std::string(SaveKeys::TotalGold), {}};
    NotedKey worldKey_{std::string(SaveKeys::LastLoadedWorld), {}};
    NotedKey levelKey_{std::string(SaveKeys::GameLevel), {}};
    FrameReads frameReads_;
    uint64_t frameReadsAt_ = ~uint64_t{0};  // the store's write count they were read at
    // The store's write count at the last look for milestones.
    uint64_t milestonesReadAt_ = ~uint64_t{0};
    std::vector<SimSample> samples_;
    std::vector<Milestone> milestones_;
    std::vector<double> earnedAtMinute_;
    double earned_ = 0.0;
    double spent_ = 0.0;
    int64_t frames_ = 0;
    // Over the current minute: frames with each timed boost running, and the taps before it.
    int goldBoostFrames_ = 0;
    int speedBoostFrames_ = 0;
    int tapsBeforeMinute_ = 0;
    double earnedThisMinute_ = 0.0;
    double spentThisMinute_ = 0.0;
    std::array<int, kWorldCount> lastFoods_{};
    std::array<bool, kWorldCount> completed_{};
    int lastLevel_ = 0;
    // The lessons already listed, each once.
    std::vector<std::string> lessonsMet_;
    int furthestWorld_ = 0;
    int absences_ = 0;
    int64_t lastReopenFrame_ = -1;
    int64_t lastIncomeFrame_ = 0;
    double goldAtLastIncome_ = 0.0;
    bool debugWasEnabled_ = false;
    int64_t longestStillFrames_ = 0;
    int64_t lastWorkFrame_ = 0;
    int lastCargo_ = 0;
    int visits_ = 0;
    int antsLost_ = 0;
    int trapsUsed_ = 0;
    bool eaterWasPresent_ = false;
    bool eaterWasTrapped_ = false;
    int lastAnts_ = -1;
    int lastWorld_ = -1;
    // The levels and traps bought at the last look, in that world, and the worlds owned.
    int upgradesWorld_ = -1;
    int lastSpeed_ = 0;
    int lastStrength_ = 0;
    int lastTrapsBought_ = 0;
    std::array<bool, kWorldCount> owned_{};
    // The ant eater's visit under way: its line in the milestones.
    size_t visitLine_ = 0;
    bool visitOpen_ = false;
};

}  // namespace ac
