#pragma once

#include <array>
#include <string_view>

#include "platform/Color.h"

namespace ac {

// What each of the five worlds is made of: how many foods it holds, the colours of its ground
// (soil, border strips, nest area, in the order of the ground's materials), its name on the world
// panel and the sprite of its globe.
struct WorldEntryData {
    int levelCount;
    std::array<Color, 3> groundColors;
    std::string_view name;
    std::string_view icon;
};

namespace WorldTable {

inline constexpr int WorldCount = 5;

inline constexpr std::array<WorldEntryData, WorldCount> Entries = {{
    {3,
     {Color::FromBytes(139, 105, 66), Color::FromBytes(110, 82, 50), Color::FromBytes(92, 66, 40)},
     "Backyard",
     "meadow_globe"},
    {5,
     {Color::FromBytes(222, 196, 140), Color::FromBytes(196, 168, 112),
      Color::FromBytes(170, 140, 90)},
     "Desert",
     "desert_globe"},
    {7,
     {Color::FromBytes(96, 122, 64), Color::FromBytes(74, 98, 50), Color::FromBytes(58, 78, 40)},
     "Jungle",
     "jungle_globe"},
    {10,
     {Color::FromBytes(184, 104, 64), Color::FromBytes(150, 82, 50), Color::FromBytes(120, 64, 40)},
     "Canyon",
     "canyon_globe"},
    {10,
     {Color::FromBytes(226, 232, 238), Color::FromBytes(196, 206, 216),
      Color::FromBytes(160, 172, 186)},
     "Glacier",
     "glacier_globe"},
}};

// The running game level counts the foods of all worlds in order: the foods of the worlds before
// `worldId` come first, and the level stays within those plus the world's own foods.
constexpr int GameLevelOffset(int worldId) {
    int sum = 0;
    for (int w = 0; w < worldId && w < WorldCount; ++w)
        sum += Entries[static_cast<size_t>(w)].levelCount;
    return sum;
}
constexpr int GameLevelCap(int worldId) {
    return GameLevelOffset(worldId + 1);
}

static_assert(GameLevelOffset(4) == 25 && GameLevelCap(4) == 35);

}  // namespace WorldTable

}  // namespace ac
