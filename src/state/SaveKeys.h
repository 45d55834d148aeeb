/*
 * Names the entries of the preference store, as whole keys or as prefixes that take a world index.
 * The strings themselves are what saves and exported documents contain, so changing one, even its
 * spelling, leaves existing values under a key that is no longer read. A new key also needs a
 * range in SaveGuard, or export leaves it out and import refuses it.
 */
#pragma once

#include <string_view>

namespace ac::SaveKeys {

// Per-world upgrade keys: the prefix followed by the world index in plain decimal.
inline constexpr std::string_view CargoCountWorld = "CargoCount_World_";
inline constexpr std::string_view SpeedLevelWorld = "SpeedLevel_World_";
// Traps in stock; a free trap raises this and leaves the level alone.
inline constexpr std::string_view TrapCountWorld = "TrapCount_World_";
// Traps bought, which sets the price of the next one.
inline constexpr std::string_view TrapLevelWorld = "TrapLevel_World_";
// May be 0, unlike the speed, ant and cargo levels, which start at 1.
inline constexpr std::string_view AntCountWorld = "AntCount_World_";
inline constexpr std::string_view AntLevelWorld = "AntLevel_World_";

// Per-world progress keys.
inline constexpr std::string_view AteFoodW = "ate_food_w";
inline constexpr std::string_view IsWorldCompleted = "is_world_completed_";
inline constexpr std::string_view IsWorldBuyable = "is_world_buyable_";
// Index 1 gives "is_world_buy_1"; only the value 1 means yes.
inline constexpr std::string_view IsWorldBuy = "is_world_buy_";

// Global keys.
inline constexpr std::string_view LastLoadedWorld = "last_loaded_world";
inline constexpr std::string_view TotalAteFood = "total_ate_food";
inline constexpr std::string_view TotalAnts = "total_ants";
inline constexpr std::string_view GameLevel = "game_level";
inline constexpr std::string_view ComplateGuidanceTrap = "complate_guidance_trap";
// The one text value among the game's keys: a moment in DateTime's binary text form.
inline constexpr std::string_view QuitTime = "quit_time";
inline constexpr std::string_view IsQuitFoodTracked = "isQuitFoodTracked";
// The one float among the game's keys.
inline constexpr std::string_view TotalGold = "total_gold";
inline constexpr std::string_view PolicyAgree = "policy_agree";
inline constexpr std::string_view TapMechanicCompleted = "Tap_Mechanic_Completed";

// Tutorial flags.
inline constexpr std::string_view IsSpeedGuidanceCompleted = "IS_SPEED_GUIDENCE_COMPLETED";
inline constexpr std::string_view IsWorkerGuidanceCompleted = "IS_WORKER_GUIDENCE_COMPLETED";
inline constexpr std::string_view IsPowerGuidanceCompleted = "IS_POWER_GUIDENCE_COMPLETED";
inline constexpr std::string_view IsTapGuidanceCompleted = "IS_TAP_GUIDENCE_COMPLETED";
inline constexpr std::string_view IsX2GoldGuidanceCompleted = "IS_X2GOLD_GUIDENCE_COMPLETED";
inline constexpr std::string_view IsX2SpeedGuidanceCompleted = "IS_X2SPEED_GUIDENCE_COMPLETED";
inline constexpr std::string_view IsAntForceGuidanceCompleted = "IS_ANTFORCE_GUIDENCE_COMPLETED";
inline constexpr std::string_view IsWorldTransitionGuidenceCompleted =
    "IS_WORLD_TRANSITION_GUIDENCE_COMPLETED";
inline constexpr std::string_view IsOpenWorldGuidenceCompleted = "IS_OPEN_WORLD_GUIDENCE_COMPLETED";

}  // namespace ac::SaveKeys
