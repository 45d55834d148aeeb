/*
 * Pins the upgrade prices, buy limits, ant gains and world prices to fixed numbers, with no scene
 * or store involved. A price is L x base cost x multiplier^(L - 1), where the base cost comes from
 * a short list that repeats its last entry. MathHelper is tested for the results and PriceTables
 * for the entries behind them. The multipliers are single-precision values widened to double, and
 * several expected numbers depend on that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "economy/ButtonInfo.h"
#include "economy/ButtonType.h"
#include "economy/MathHelper.h"
#include "economy/PriceTables.h"

namespace ac {
namespace {

using enum ButtonType;

// Brings a computed price to the four decimals in which the expected values are written, so that
// the two can be compared as doubles. Differences beyond the fourth decimal are dropped.
double ToFourDecimals(double price) {
    return std::round(price * 1e4) / 1e4;
}

TEST(PriceTablesPrices, FirstFourLevels) {
    struct Case {
        int world;
        ButtonType type;
        double prices[4];  // L = 1 to 4, to four decimals
    };
    // World 0 SPEED at L = 3 is 3 x 10 x 1.09^2 = 35.643. STRENGTH changes its base cost as well:
    // L = 2 is 2 x 150 x 1.3 = 390, and L = 3 is 3 x 300 x 1.3^2, which lands just under 1521.
    const Case cases[] = {
        {0, SPEED, {10, 21.8, 35.643, 51.8012}},
        {0, WORKER, {5, 10.8, 17.496, 25.1942}},
        // L = 3 and 4 both use the last base cost, 300; the 1.3 is the single-precision one.
        {0, STRENGTH, {70, 390, 1520.9999, 2636.3997}},
        {0, TRAP, {400, 865.6, 1404.8688, 2026.7575}},
        {2, STRENGTH, {800, 3000, 8100, 16200}},
    };
    for (const Case& c : cases) {
        for (int level = 1; level <= 4; ++level) {
            SCOPED_TRACE(testing::Message() << "world " << c.world << " type "
                                            << static_cast<int>(c.type) << " L " << level);
            const double price = MathHelper::CalculateCostOfAbility(level, c.world, c.type);
            EXPECT_DOUBLE_EQ(ToFourDecimals(price), c.prices[level - 1]);
        }
    }
}

TEST(PriceTablesPrices, FirstPurchaseCostsTheFirstBaseCost) {
    // Rows are worlds, columns are SPEED, WORKER, STRENGTH and TRAP. At L = 1 the multiplier has
    // the power 0 and drops out, so the price equals the base cost exactly and needs no rounding.
    const int firstCost[5][4] = {
        {10, 5, 70, 400},
        {40, 20, 400, 400},
        {200, 100, 800, 1500},
        {2000, 1000, 10000, 8000},
        {30000, 15000, 150000, 120000},
    };
    for (int world = 0; world < 5; ++world) {
        for (int type = 0; type < 4; ++type) {
            SCOPED_TRACE(testing::Message() << "world " << world << " type " << type);
            EXPECT_EQ(MathHelper::CalculateCostOfAbility(1, world, static_cast<ButtonType>(type)),
                      firstCost[world][type]);
        }
    }
}

TEST(PriceTablesPrices, MultiplierIsWidenedFromSinglePrecision) {
    // With 1.09 as a double these would read 34108.9542 and 102326862.4897.
    EXPECT_DOUBLE_EQ(ToFourDecimals(MathHelper::CalculateCostOfAbility(50, 0, SPEED)), 34109.0053);
    EXPECT_DOUBLE_EQ(ToFourDecimals(MathHelper::CalculateCostOfAbility(50, 4, SPEED)),
                     102327016.0318);
    // World 0 STRENGTH at L = 4 is 2636.4 with a double 1.3.
    EXPECT_NE(MathHelper::CalculateCostOfAbility(4, 0, STRENGTH), 2636.4);
}

TEST(PriceTablesPrices, LaterBaseCostsInWorldsThreeAndFour) {
    // The second base cost differs from the first here. For TRAP in world 3 it is 15000 after a
    // first one of 8000: 2 x 15000 x 1.2000000477 = 36000.0014.
    EXPECT_DOUBLE_EQ(ToFourDecimals(MathHelper::CalculateCostOfAbility(2, 3, STRENGTH)), 36000);
    EXPECT_DOUBLE_EQ(ToFourDecimals(MathHelper::CalculateCostOfAbility(3, 3, STRENGTH)), 81000);
    EXPECT_DOUBLE_EQ(ToFourDecimals(MathHelper::CalculateCostOfAbility(2, 3, TRAP)), 36000.0014);
    EXPECT_DOUBLE_EQ(ToFourDecimals(MathHelper::CalculateCostOfAbility(2, 4, TRAP)), 540000.0215);
}

TEST(PriceTablesPrices, PricesOutsideTheTablesCannotBeAfforded) {
    // Infinity is above every finite balance, so a lookup that fails can never look like a cheap
    // or free upgrade. Levels start at 1, so 0 and -3 are refused too, and type 4 is one past
    // TRAP.
    constexpr double Inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(MathHelper::CalculateCostOfAbility(1, 5, SPEED), Inf);
    EXPECT_EQ(MathHelper::CalculateCostOfAbility(1, -1, SPEED), Inf);
    EXPECT_EQ(MathHelper::CalculateCostOfAbility(1, 0, static_cast<ButtonType>(4)), Inf);
    EXPECT_EQ(MathHelper::CalculateCostOfAbility(0, 0, TRAP), Inf);
    EXPECT_EQ(MathHelper::CalculateCostOfAbility(-3, 0, SPEED), Inf);
    // Level x base passes the 32-bit range here; the price must stay positive, never wrap.
    EXPECT_EQ(MathHelper::CalculateCostOfAbility(10'000, 4, TRAP), Inf);
}

TEST(PriceTablesCurves, WorldsListTheFourUpgradesInOrder) {
    const PriceTables tables;
    ASSERT_EQ(tables.buttonInfos().size(), 5u);
    for (int world = 0; world < 5; ++world) {
        const auto& list = tables.buttonInfos()[static_cast<std::size_t>(world)];
        ASSERT_EQ(list.size(), 4u);
        for (int type = 0; type < 4; ++type) {
            SCOPED_TRACE(testing::Message() << "world " << world << " type " << type);
            EXPECT_EQ(list[static_cast<std::size_t>(type)].buttonType,
                      static_cast<ButtonType>(type));
            // Compares addresses: the lookup returns a pointer into the table's own list, so it is
            // valid only while that table lives.
            EXPECT_EQ(tables.GetButtonInfo(world, static_cast<ButtonType>(type)),
                      &list[static_cast<std::size_t>(type)]);
        }
    }
    // An unknown world or type gives null, which a caller has to check before using the result.
    EXPECT_EQ(tables.GetButtonInfo(5, SPEED), nullptr);
    EXPECT_EQ(tables.GetButtonInfo(-1, SPEED), nullptr);
    EXPECT_EQ(tables.GetButtonInfo(0, static_cast<ButtonType>(7)), nullptr);
}

TEST(PriceTablesCurves, BuyLimits) {
    const PriceTables tables;
    for (int world = 0; world < 5; ++world) {
        SCOPED_TRACE(world);
        EXPECT_EQ(tables.GetButtonInfo(world, SPEED)->GetBuyLimit(), 50);
        EXPECT_EQ(tables.GetButtonInfo(world, WORKER)->GetBuyLimit(), 50);
        EXPECT_EQ(tables.GetButtonInfo(world, STRENGTH)->GetBuyLimit(), 8);
        // The stored -1 means "no limit". GetBuyLimit turns it into the largest int, so a count
        // can be compared with it like with any other limit.
        EXPECT_EQ(tables.GetButtonInfo(world, TRAP)->buyLimit, -1);
        EXPECT_EQ(tables.GetButtonInfo(world, TRAP)->GetBuyLimit(), 2147483647);
    }
}

TEST(PriceTablesCurves, EntriesClampToTheList) {
    const ButtonInfo& strength = *PriceTables::Shared().GetButtonInfo(0, STRENGTH);
    struct Case {
        int lvl;
        int cost;
    };
    // These indexes start at 0, while the level in CalculateCostOfAbility starts at 1, so L = 2
    // uses entry 1, which is 150. Past the end the last entry repeats, and below zero the first
    // one is used.
    const Case cases[] = {{0, 70}, {1, 150}, {2, 300}, {3, 300}, {100, 300}, {-1, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lvl);
        EXPECT_EQ(strength.GetCost(c.lvl), c.cost);
        EXPECT_EQ(strength.GetMultiplier(c.lvl), 1.3f);
    }
    // With empty lists there is nothing to clamp to: the cost falls back to 0 and the multiplier
    // to 1, which leaves a product unchanged.
    const ButtonInfo empty(SPEED, {}, {}, 3);
    EXPECT_EQ(empty.GetCost(0), 0);
    EXPECT_EQ(empty.GetMultiplier(2), 1.f);
}

TEST(PriceTablesCurves, MultipliersAreSinglePrecisionConstants) {
    const PriceTables tables;
    struct Case {
        int world;
        ButtonType type;
        double widened;  // to ten decimals
    };
    // Ten decimals are enough to show the single-precision error, which starts around the eighth:
    // 1.08 reads 1.0800000429. 1.5 has an exact binary form and stays as it is.
    const Case cases[] = {
        {0, SPEED, 1.0900000334}, {1, WORKER, 1.0800000429}, {0, STRENGTH, 1.2999999523},
        {0, TRAP, 1.0820000172},  {2, TRAP, 1.1499999762},   {3, TRAP, 1.2000000477},
        {4, STRENGTH, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widened);
        const double m = tables.GetButtonInfo(c.world, c.type)->GetMultiplier(0);
        EXPECT_DOUBLE_EQ(std::round(m * 1e10) / 1e10, c.widened);
    }
}

TEST(PriceTablesGains, AntGainAndWorldPrices) {
    struct Case {
        int world;
        int cargo;
        float gain;
        float openPrice;
    };
    // The gain is cargo times the world's value for one ant, so 8 x 4500 = 36000 in world 4 and no
    // cargo gives 0. The opening price depends on the world alone.
    const Case cases[] = {
        {0, 1, 5, 0},         {1, 1, 15, 0},    {2, 1, 30, 7500},      {3, 1, 300, 20000},
        {4, 1, 4500, 250000}, {2, 3, 90, 7500}, {4, 8, 36000, 250000}, {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.world << " cargo " << c.cargo);
        EXPECT_EQ(MathHelper::CalculateAntGain(c.world, c.cargo), c.gain);
        EXPECT_EQ(MathHelper::GetWorldOpenPrice(c.world), c.openPrice);
    }
    // An unknown world earns nothing but costs infinity, so a bad index can neither pay out nor be
    // bought.
    EXPECT_EQ(MathHelper::CalculateAntGain(5, 1), 0.f);
    EXPECT_EQ(MathHelper::CalculateAntGain(-1, 1), 0.f);
    EXPECT_EQ(MathHelper::GetWorldOpenPrice(5), std::numeric_limits<float>::infinity());
}

TEST(PriceTablesBounds, DistanceIsAQuarterOfTheGroundWidth) {
    // Only x counts: from -4 to 4 the width is 8, and a quarter of it is 2. The y and z values
    // differ as well, to show that they have no effect.
    EXPECT_FLOAT_EQ(PriceTables::DistanceOfBounds({-4.f, 0.f, 3.f}, {4.f, 1.f, -2.f}), 2.f);
    EXPECT_FLOAT_EQ(PriceTables::DistanceOfBounds({1.f, 0.f, 0.f}, {2.f, 0.f, 0.f}), 0.25f);
}

}  // namespace
}  // namespace ac
