#pragma once

#include <string_view>

namespace ac {

// Collision layers by name. The field knows a small fixed set; unknown names map to Default.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int UI = 5;
inline constexpr int Food = 8;
inline constexpr int Ant = 9;

int NameToLayer(std::string_view name);
std::string_view LayerToName(int layer);
}  // namespace Layers

}  // namespace ac
