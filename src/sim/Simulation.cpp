#include "sim/Simulation.h"

#include <cstdio>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "boosts/BoostController.h"
#include "colony/TargetController.h"
#include "content/GameScene.h"
#include "hazards/AntEater.h"
#include "platform/Animator.h"
#include "platform/AnimatorSystem.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ManualClock.h"
#include "platform/MemoryPrefStore.h"
#include "services/GameServices.h"
#include "services/LocalAdMediation.h"
#include "services/LocalAnalytics.h"
#include "sim/LessonOnScreen.h"
#include "sim/SilentBackend.h"
#include "state/SaveGuard.h"
#include "state/SaveKeys.h"

namespace ac {

namespace {
std::string Key(std::string_view prefix, int world) {
    return std::string(prefix) + std::to_string(world);
}
}  // namespace

Simulation::Simulation(SimulationOptions options)
    : options_(std::move(options)), player_(options_.policy) {
    if (options_.prefs) {
        prefs_ = options_.prefs;
    } else {
        ownPrefs_ = std::make_unique<MemoryPrefStore>();
        prefs_ = ownPrefs_.get();
    }
    // The game scene mends the save too, but the baselines below are read before it is built.
    for (const std::string& line : SaveGuard::Mend(*prefs_))
        std::fprintf(stderr, "Saved value mended: %s.\n", line.c_str());
    // Built once, so that sampling every frame costs no allocation.
    for (int w = 0; w < kWorldCount; ++w) {
        keys_[w] = {
            {Key(SaveKeys::AntCountWorld, w), {}},   {Key(SaveKeys::SpeedLevelWorld, w), {}},
            {Key(SaveKeys::CargoCountWorld, w), {}}, {Key(SaveKeys::TrapLevelWorld, w), {}},
            {Key(SaveKeys::AteFoodW, w), {}},        {Key(SaveKeys::IsWorldCompleted, w), {}},
            {Key(SaveKeys::IsWorldBuy, w), {}}};
        lastFoods_[w] = keys_[w].ateFood.Int(*prefs_, 0);
        completed_[w] = keys_[w].completed.Int(*prefs_, 0) == 1;
    }
    lastLevel_ = levelKey_.Int(*prefs_, 0);
    furthestWorld_ = worldKey_.Int(*prefs_, 0);
    for (int w = 0; w < kWorldCount; ++w)
        owned_[w] = keys_[w].bought.Int(*prefs_, 0) == 1;

    backend_ = std::make_unique<SilentBackend>();
    clock_ = std::make_unique<ManualClock>();
    // The simulator reaches no outside service: rewarded offers come from the device's own ad
    // service, which sends nothing anywhere, and the events, when asked for, are logged as a
    // player's machine would log them; every other call to a service is skipped.
    ads_ = std::make_unique<LocalAdMediation>(LocalAdMediation::Options{});
    GameServices services;
    services.ads = ads_.get();
    if (!options_.eventLog.empty()) {
        events_ = std::make_unique<LocalAnalytics>(options_.eventLog, clock_.get());
        services.analytics = events_.get();
    }
    GameServices::Install(services);
    debugWasEnabled_ = Debug::enabled();
    Debug::SetEnabled(false);
    OpenGame();
    samples_.push_back(Sample());
    earnedAtMinute_.push_back(0.0);
}

void Simulation::OpenGame() {
    engine_ = std::make_unique<Engine>(
        EngineServices{prefs_, backend_.get(), clock_.get(), options_.seed});
    // Nobody watches a simulated run: the animators keep their states and events but skip
    // posing the ants' legs, the larger part of a frame's work.
    engine_->GetSystem<AnimatorSystem>().SetApplyPoses(false);
    GameScene::Register(engine_->scenes());
    engine_->scenes().LoadScene(GameScene::kBuildIndex);
    engine_->Step();  // the scene is built at the end of this frame
}

void Simulation::CloseAndReopen(double awayMinutes) {
    engine_->Quit();
    engine_.reset();
    clock_->AdvanceSeconds(awayMinutes * 60.0);
    ++absences_;
    OpenGame();
}

Simulation::~Simulation() {
    engine_.reset();
    // Nobody may reach the ad service once it is gone.
    GameServices::Install(GameServices{});
    Debug::SetEnabled(debugWasEnabled_);
}

SimSample Simulation::Sample() const {
    SimSample s;
    s.minutes = double(frames_) / kFramesPerMinute;
    s.gold = goldKey_.Float(*prefs_, 0.f);
    s.world = worldKey_.Int(*prefs_, 0);
    const WorldKeys& k = keys_[s.world >= 0 && s.world < kWorldCount ? s.world : 0];
    s.ants = k.antCount.Int(*prefs_, 1);
    s.speedLevel = k.speedLevel.Int(*prefs_, 1);
    s.strength = k.cargoCount.Int(*prefs_, 1);
    for (const WorldKeys& w : keys_)
        s.foodsEaten += w.ateFood.Int(*prefs_, 0);
    s.gameLevel = levelKey_.Int(*prefs_, 0);
    s.goldBoostSeconds = goldBoostFrames_ / 60.0;
    s.speedBoostSeconds = speedBoostFrames_ / 60.0;
    s.taps = player_.taps() - tapsBeforeMinute_;
    s.offlineGold = player_.offlineGold();
    s.antEaterVisits = visits_;
    s.antsLost = antsLost_;
    s.trapsUsed = trapsUsed_;
    s.chestTaps = player_.chestTaps();
    s.goldEarned = earnedThisMinute_;
    s.goldSpent = spentThisMinute_;
    return s;
}

const Simulation::FrameReads& Simulation::ReadFrameValuesAgain() {
    frameReadsAt_ = prefs_->writeCount();
    frameReads_.gold = goldKey_.Float(*prefs_, 0.f);
    const int world = worldKey_.Int(*prefs_, 0);
    frameReads_.world = world;
    frameReads_.ants =
        keys_[world >= 0 && world < kWorldCount ? world : 0].antCount.Int(*prefs_, 1);
    return frameReads_;
}

void Simulation::StepFrame() {
    const float before = ReadFrameValues().gold;
    player_.Tick();
    engine_->Step();
    const FrameReads& now = ReadFrameValues();
    const float after = now.gold;
    // Income is what the balance gained; purchases only ever lower it.
    clock_->AdvanceSeconds(1.0 / 60.0);
    ++frames_;
    if (const BoostController* boosts = BoostController::instance) {
        goldBoostFrames_ += boosts->goldBoostIsActive ? 1 : 0;
        speedBoostFrames_ += boosts->speedBoostIsActive ? 1 : 0;
    }
    const int world = now.world;
    const int ants = now.ants;
    // Before the hazards' watch moves its ant count on to this frame's.
    WatchPurchases(after < before ? double(before) - double(after) : 0.0, world, ants);
    WatchHazards(world, ants);
    WatchWork(after > before);
    if (after > before) {
        earned_ += double(after) - double(before);
        earnedThisMinute_ += double(after) - double(before);
        lastIncomeFrame_ = frames_;
        goldAtLastIncome_ = after;
    }
}

int Simulation::NewlyOwnedWorld() {
    for (int w = 0; w < kWorldCount; ++w) {
        if (!owned_[w] && keys_[w].bought.Int(*prefs_, 0) == 1) {
            owned_[w] = true;
            return w;
        }
    }
    return -1;
}

void Simulation::NotePurchase(std::string what, int level, double cost, int world, int ants) {
    Milestone m;
    m.minutes = double(frames_) / kFramesPerMinute;
    m.gold = goldKey_.Float(*prefs_, 0.f);
    m.what = std::move(what);
    m.kind = Milestone::Kind::Purchase;
    m.world = world;
    m.ants = ants;
    m.level = level;
    m.cost = cost;
    milestones_.push_back(std::move(m));
}

void Simulation::WatchPurchases(double paid, int world, int ants) {
    spent_ += paid;
    spentThisMinute_ += paid;
    // Ants only rise through the buy button, and fall when eaten: they are compared frame by
    // frame, in the same world only (a switch reads another world's keys). One frame, one
    // payment: it goes to the first thing the frame bought.
    double cost = paid;
    if (world == lastWorld_ && ants > lastAnts_) {
        NotePurchase("ant", ants, cost, world, ants);
        cost = 0.0;
    }
    if (paid > 0.0)
        NoteUpgradesBought(world, ants, cost);
    if (cost > 0.0) {
        // Nothing rose: a world, or something the save does not name.
        const int bought = NewlyOwnedWorld();
        NotePurchase(bought >= 0 ? "world " + std::to_string(bought) : "upgrade", bought, cost,
                     world, ants);
    }
}

void Simulation::NoteUpgradesBought(int world, int ants, double& cost) {
    const WorldKeys& k = keys_[world >= 0 && world < kWorldCount ? world : 0];
    const int speed = k.speedLevel.Int(*prefs_, 1);
    const int strength = k.cargoCount.Int(*prefs_, 1);
    const int trapsBought = k.trapLevel.Int(*prefs_, 0);
    // These only rise, and only by the buy buttons, so the last look is the level before. A trap
    // bought while the ant eater is there is spent in the same frame: the stock stays, the count
    // of traps bought rises; a gift rises it too, but costs nothing.
    if (world == upgradesWorld_) {
        auto note = [&](const char* what, int level) {
            NotePurchase(what, level, cost, world, ants);
            cost = 0.0;
        };
        if (speed > lastSpeed_)
            note("speed", speed);
        if (strength > lastStrength_)
            note("strength", strength);
        if (trapsBought > lastTrapsBought_ && cost > 0.0)
            note("trap", trapsBought);
    }
    upgradesWorld_ = world;
    lastSpeed_ = speed;
    lastStrength_ = strength;
    lastTrapsBought_ = trapsBought;
}

void Simulation::WatchHazards(int world, int ants) {
    const TargetController* colony = TargetController::instance;
    if (!colony)
        return;
    const bool present = colony->AntEater && colony->AntEater->activeSelf();
    // Only the ant eater lowers a colony's saved ant count; a world switch starts another count.
    if (present && !eaterWasPresent_) {
        ++visits_;
        Milestone m;
        m.minutes = double(frames_) / kFramesPerMinute;
        m.gold = goldKey_.Float(*prefs_, 0.f);
        m.kind = Milestone::Kind::Visit;
        m.world = world;
        m.ants = ants;
        m.unfinished = true;
        visitLine_ = milestones_.size();
        visitOpen_ = true;
        milestones_.push_back(std::move(m));
    }
    const AntEater* eater = present ? colony->GetAnteater() : nullptr;
    const bool trapped = eater && eater->anim && eater->anim->IsInState(AntEater::kTrapState);
    if (trapped && !eaterWasTrapped_) {
        ++trapsUsed_;
        if (visitOpen_)
            milestones_[visitLine_].trapped = true;
    }
    eaterWasTrapped_ = trapped;
    if (world == lastWorld_ && ants < lastAnts_) {
        antsLost_ += lastAnts_ - ants;
        if (visitOpen_)
            milestones_[visitLine_].antsEaten += lastAnts_ - ants;
    }
    if (!present && eaterWasPresent_ && visitOpen_) {
        milestones_[visitLine_].unfinished = false;
        visitOpen_ = false;
    }
    eaterWasPresent_ = present;
    lastWorld_ = world;
    lastAnts_ = ants;
}

void Simulation::WatchWork(bool earned) {
    // A delivery counts even when the single-precision gold is too large to show its pay.
    const TargetController* colony = TargetController::instance;
    const int cargo = colony ? colony->currentCargoCount : lastCargo_;
    if (earned || cargo != lastCargo_) {
        longestStillFrames_ = std::max(longestStillFrames_, frames_ - lastWorkFrame_);
        lastWorkFrame_ = frames_;
    }
    lastCargo_ = cargo;
}

double Simulation::longestStillMinutes() const {
    return double(std::max(longestStillFrames_, frames_ - lastWorkFrame_)) / kFramesPerMinute;
}

void Simulation::Note(const SimSample& s, std::string what) {
    Milestone m{s.minutes, s.gold, std::move(what)};
    m.world = s.world;
    m.ants = s.ants;
    milestones_.push_back(std::move(m));
}

void Simulation::CheckMilestones() {
    // Everything but the lesson on screen is read from the save, and what the last look found
    // there is noted already: with no write since, the save has nothing new to show.
    const bool saveMoved = prefs_->writeCount() != milestonesReadAt_;
    milestonesReadAt_ = prefs_->writeCount();
    // The gold, the world and its ants as the frame left them (kept until the next write), and
    // the sample a note is made from, taken only when one is made.
    const FrameReads& reads = ReadFrameValues();
    std::optional<SimSample> sample;
    auto now = [&]() -> const SimSample& {
        if (!sample)
            sample = Sample();
        return *sample;
    };
    if (saveMoved) {
        // An upgrade whose price the single-precision balance could not show lowered no balance.
        double unpaid = 0.0;
        NoteUpgradesBought(reads.world, reads.ants, unpaid);
        // A world that cost nothing lowered no balance: it shows here, by its owned flag.
        for (int w = NewlyOwnedWorld(); w >= 0; w = NewlyOwnedWorld()) {
            const SimSample& s = now();
            Milestone m{s.minutes, s.gold, "world " + std::to_string(w)};
            m.kind = Milestone::Kind::Purchase;
            m.world = s.world;
            m.ants = s.ants;
            m.level = w;
            milestones_.push_back(std::move(m));
        }
    }
    if (std::string lesson = LessonOnScreen();
        !lesson.empty() &&
        std::find(lessonsMet_.begin(), lessonsMet_.end(), lesson) == lessonsMet_.end()) {
        lessonsMet_.push_back(lesson);
        Note(now(), std::move(lesson));
    }
    if (!saveMoved)
        return;
    for (int w = 0; w < kWorldCount; ++w) {
        const int foods = keys_[w].ateFood.Int(*prefs_, 0);
        for (int f = lastFoods_[w] + 1; f <= foods; ++f) {
            Note(now(), "world " + std::to_string(w) + ": food " + std::to_string(f) + " eaten");
            if (completed_[w]) {
                milestones_.back().kind = Milestone::Kind::FoodAgain;
                milestones_.back().level = f;
            }
        }
        lastFoods_[w] = std::max(lastFoods_[w], foods);
    }
    if (const int level = levelKey_.Int(*prefs_, 0); level > lastLevel_) {
        lastLevel_ = level;
        Note(now(), "level " + std::to_string(level));
    }
    if (reads.world > furthestWorld_) {
        furthestWorld_ = reads.world;
        Note(now(), "moved to world " + std::to_string(reads.world));
    }
    for (int w = 0; w < kWorldCount; ++w) {
        if (completed_[w] || keys_[w].completed.Int(*prefs_, 0) != 1)
            continue;
        completed_[w] = true;
        Note(now(), "world " + std::to_string(w) + " completed");
    }
}

void Simulation::Run(const std::function<void(double)>& progress) {
    const auto total = static_cast<int64_t>(std::llround(options_.hours * 60.0 * kFramesPerMinute));
    const int64_t session =
        options_.awayMinutes > 0.0
            ? std::max<int64_t>(1, std::llround(options_.sessionMinutes * kFramesPerMinute))
            : 0;
    while (frames_ < total) {
        if (session > 0 && frames_ > 0 && frames_ % session == 0 && frames_ != lastReopenFrame_) {
            lastReopenFrame_ = frames_;
            CloseAndReopen(options_.awayMinutes);
        }
        StepFrame();
        // A quarter of a second is fine enough for a table in minutes and seconds.
        if (frames_ % 15 == 0)
            CheckMilestones();
        if (frames_ % kFramesPerMinute == 0) {
            samples_.push_back(Sample());
            earnedAtMinute_.push_back(earned_);
            goldBoostFrames_ = speedBoostFrames_ = 0;
            earnedThisMinute_ = spentThisMinute_ = 0.0;
            tapsBeforeMinute_ = player_.taps();
            if (progress)
                progress(double(frames_) / double(total));
            if (options_.onMinute && !options_.onMinute(samples_.back()))
                break;
        }
    }
    CheckMilestones();
    NoteStandstill();
}

void Simulation::NoteStandstill() {
    if (frames_ - lastIncomeFrame_ < int64_t(kStandstillMinutes) * kFramesPerMinute)
        return;
    const TargetController* colony = TargetController::instance;
    const bool antEater = colony && colony->AntEater && colony->AntEater->activeInHierarchy();
    Milestone m{double(lastIncomeFrame_) / kFramesPerMinute, goldAtLastIncome_,
                std::string("last gold earned: the colony stood still to the end") +
                    (antEater ? " (the ant eater is still there)" : "")};
    // The colony as the minute's sample after the last income found it.
    const SimSample& then = samples_[std::min(
        samples_.size() - 1, size_t((lastIncomeFrame_ + kFramesPerMinute - 1) / kFramesPerMinute))];
    m.world = then.world;
    m.ants = then.ants;
    // In time order: milestones at the same moment stay before it.
    auto at = std::upper_bound(milestones_.begin(), milestones_.end(), m.minutes,
                               [](double t, const Milestone& x) { return t < x.minutes; });
    milestones_.insert(at, std::move(m));
}

double Simulation::goldPerHour() const {
    return frames_ > 0 ? earned_ / (double(frames_) / (60.0 * kFramesPerMinute)) : 0.0;
}

double Simulation::goldPerMinuteAtEnd() const {
    if (earnedAtMinute_.size() < 2)
        return 0.0;
    const size_t last = earnedAtMinute_.size() - 1;
    const size_t first = last >= 10 ? last - 10 : 0;
    return (earnedAtMinute_[last] - earnedAtMinute_[first]) / double(last - first);
}

}  // namespace ac
