#pragma once

#include <array>

#include "economy/ButtonType.h"

namespace ac {

class Clock;
class PrefStore;
class PriceTables;

// Prices and gains of the economy. Gold is single precision; prices are double precision.
class MathHelper {
public:
    MathHelper() = delete;

    static constexpr int WorldCount = 5;
    // Gold one delivered part earns, by world id.
    static constexpr std::array<float, WorldCount> AntGainByWorld = {5.f, 15.f, 30.f, 300.f,
                                                                     4500.f};
    // Gold it costs to unlock a world, by world id.
    static constexpr std::array<float, WorldCount> WorldOpenPrice = {0.f, 0.f, 7500.f, 20000.f,
                                                                     250000.f};

    // The price of buying `level` (1-based): m^(level - 1) x level x base, with the curve's
    // single-precision multiplier widened to double. An unknown world or type, or a level below
    // 1, has no price and reads as +infinity, so it can never be afforded.
    static double CalculateCostOfAbility(int level, int worldId, ButtonType buttonType);
    static double CalculateCostOfAbility(const PriceTables& tables, int level, int worldId,
                                         ButtonType buttonType);

    // Gold for one delivery of `cargoCount` parts; 0 in an unknown world.
    static float CalculateAntGain(int worldId, int cargoCount);

    // +infinity for an unknown world, so it can never be bought.
    [[nodiscard]] static float GetWorldOpenPrice(int worldId);

    // Gold the owned worlds earn while the game is closed. Minute 0 or less: since the stamp
    // "quit_time" (0 when there is none, when it is not a readable stamp, or when a minute or less
    // has passed, as after the clock was moved back; at most two hours count). Minute above 0:
    // for that many minutes away. Whatever is earned is at least 10. The first form reads the
    // running engine's store and clock.
    [[nodiscard]] static double GetAFKGold(int Minute);
    [[nodiscard]] static double GetAFKGold(const PrefStore& prefs, const Clock& clock, int Minute);
    // Gold per minute of every owned world together, the current one included.
    static double OwnedWorldsGoldPerMinute(const PrefStore& prefs);
};

}  // namespace ac
