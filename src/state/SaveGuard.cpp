#include "state/SaveGuard.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

#include "economy/ButtonInfo.h"
#include "economy/MathHelper.h"
#include "economy/PriceTables.h"
#include "economy/WorldTable.h"
#include "platform/PrefKey.h"
#include "platform/PrefStore.h"
#include "state/SaveKeys.h"

namespace ac {

namespace {

using namespace SaveKeys;

// Counters that only ever grow by one (foods eaten, ants bought) stay far below the int limit,
// so adding one can never overflow; a player eats a food every few seconds at best.
constexpr double kMaxCounter = 100'000'000;
constexpr int kWorlds = WorldTable::WorldCount;
// Workers are bought up to the table's limit, but a colony may hold more (boosts, tests of large
// troops); a thousand keeps every spawn loop and sum bounded.
constexpr double kMaxAnts = 1000;

// The highest level the tables give a price a float balance can pay: past it the price is beyond
// any balance and nothing more can be bought. A buy limit lowers it further.
int HighestPricedLevel(int world, ButtonType type) {
    const ButtonInfo* info = PriceTables::Shared().GetButtonInfo(world, type);
    if (info == nullptr)
        return 1;
    const int limit = info->GetBuyLimit();
    int level = 1;
    while (level < limit && level < 1'000'000 &&
           MathHelper::CalculateCostOfAbility(level + 1, world, type) <=
               static_cast<double>(std::numeric_limits<float>::max())) {
        ++level;
    }
    return level;
}

std::string WorldKey(std::string_view prefix, int world) {
    return std::string(PrefKey(prefix, world).view());
}

std::vector<SaveGuard::Range> BuildRanges() {
    using T = SaveGuard::Type;
    std::vector<SaveGuard::Range> r;
    auto flag = [&](std::string key,
                    SaveGuard::Range::Flag f = SaveGuard::Range::Flag::ExactlyOne) {
        r.push_back({std::move(key), T::Int, 0, 1, 0, f});
    };
    for (int w = 0; w < kWorlds; ++w) {
        const double speed = HighestPricedLevel(w, ButtonType::SPEED);
        const double strength = HighestPricedLevel(w, ButtonType::STRENGTH);
        const double traps = HighestPricedLevel(w, ButtonType::TRAP);
        r.push_back({WorldKey(SpeedLevelWorld, w), T::Int, 1, speed, 1});
        // No ant at all is a colony that earns by taps alone until it buys one: sound.
        r.push_back({WorldKey(AntCountWorld, w), T::Int, 0, kMaxAnts, 1,
                     SaveGuard::Range::Flag::Number, true});
        r.push_back({WorldKey(AntLevelWorld, w), T::Int, 1, kMaxAnts, 1});
        r.push_back({WorldKey(CargoCountWorld, w), T::Int, 1, strength, 1});
        r.push_back({WorldKey(TrapLevelWorld, w), T::Int, 0, traps, 0});
        r.push_back({WorldKey(TrapCountWorld, w), T::Int, 0, traps, 0});
        // Foods keep counting past the world's own (they come round again).
        r.push_back({WorldKey(AteFoodW, w), T::Int, 0, kMaxCounter, 0});
        flag(WorldKey(IsWorldCompleted, w));
        flag(WorldKey(IsWorldBuyable, w));
        flag(WorldKey(IsWorldBuy, w));
    }
    r.push_back({std::string(LastLoadedWorld), T::Int, 0, kWorlds - 1, 0});
    r.push_back({std::string(TotalAteFood), T::Int, 0, kMaxCounter * kWorlds, 0});
    r.push_back({std::string(TotalAnts), T::Int, 0, kMaxCounter, 1});
    r.push_back({std::string(GameLevel), T::Int, 0, WorldTable::GameLevelCap(kWorlds - 1), 0});
    r.push_back({std::string(TotalGold), T::Float, 0, SaveGuard::MaxGold(), 0});
    r.push_back({std::string(QuitTime), T::String, 0, 0, 0});
    flag(std::string(IsQuitFoodTracked), SaveGuard::Range::Flag::NotZero);
    flag(std::string(PolicyAgree), SaveGuard::Range::Flag::NotZero);
    flag(std::string(TapMechanicCompleted), SaveGuard::Range::Flag::NotZero);
    for (std::string_view k :
         {ComplateGuidanceTrap, IsSpeedGuidanceCompleted, IsWorkerGuidanceCompleted,
          IsPowerGuidanceCompleted, IsTapGuidanceCompleted, IsX2GoldGuidanceCompleted,
          IsX2SpeedGuidanceCompleted, IsAntForceGuidanceCompleted,
          IsWorldTransitionGuidenceCompleted, IsOpenWorldGuidenceCompleted}) {
        flag(std::string(k));
    }
    return r;
}

bool HoldsInt(const PrefStore& p, std::string_view k) {
    return p.GetInt(k, 0) == p.GetInt(k, 1);
}

bool HoldsFloat(const PrefStore& p, std::string_view k) {
    const float a = p.GetFloat(k, 0.f), b = p.GetFloat(k, 1.f);
    return a == b || (std::isnan(a) && std::isnan(b));
}

std::string Text(double v) {
    std::ostringstream out;
    out << std::setprecision(12) << v;
    return out.str();
}

}  // namespace

float SaveGuard::MaxGold() {
    return std::numeric_limits<float>::max();
}

const std::vector<SaveGuard::Range>& SaveGuard::Ranges() {
    static const std::vector<Range> ranges = BuildRanges();
    return ranges;
}

const SaveGuard::Range* SaveGuard::Find(std::string_view key) {
    for (const Range& r : Ranges()) {
        if (r.key == key)
            return &r;
    }
    return nullptr;
}

double SaveGuard::Sound(const Range& range, double value) {
    if (std::isnan(value))
        return range.fallback;
    if (range.lowToDefault && value < range.min)
        return range.fallback;
    if (range.flag == Range::Flag::NotZero)
        return value != 0 ? 1 : 0;
    if (range.flag == Range::Flag::ExactlyOne && value != 0 && value != 1)
        return range.fallback;
    return std::clamp(value, range.min, range.max);
}

std::vector<std::string> SaveGuard::Mend(PrefStore& prefs) {
    std::vector<std::string> notes;
    for (const Range& r : Ranges()) {
        if (r.type == Type::String || !prefs.HasKey(r.key))
            continue;
        // A number kept with the other numeric type is read as that number; anything else (text)
        // has no nearest value and takes the default.
        double stored = r.fallback;
        bool wrongType = false;
        bool wasText = false;
        if (HoldsInt(prefs, r.key)) {
            stored = prefs.GetInt(r.key);
            wrongType = r.type != Type::Int;
        } else if (HoldsFloat(prefs, r.key)) {
            stored = static_cast<double>(prefs.GetFloat(r.key));
            wrongType = r.type != Type::Float;
        } else {
            wrongType = true;
            wasText = true;
            notes.push_back("'" + r.key + "' held text and was reset to " + Text(r.fallback));
        }
        const double sound = Sound(r, stored);
        const bool changed = sound != stored || std::isnan(stored);
        if (!changed && !wrongType)
            continue;
        if (r.type == Type::Int)
            prefs.SetInt(r.key, static_cast<int>(sound));
        else
            prefs.SetFloat(r.key, static_cast<float>(sound));
        if (changed) {
            notes.push_back("'" + r.key + "' was " + Text(stored) + ", outside " + Text(r.min) +
                            " to " + Text(r.max) + "; it is now " + Text(sound));
        } else if (wrongType && !wasText) {
            notes.push_back("'" + r.key + "' was kept as the other kind of number; it is kept as " +
                            (r.type == Type::Int ? "a whole number" : "a number") + " now");
        }
    }
    return notes;
}

}  // namespace ac
