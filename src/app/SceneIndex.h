#pragma once

namespace ac {

// The app's scenes by build index, in the order they open at start-up.
namespace SceneIndex {
inline constexpr int kSplash = 0;
inline constexpr int kLoader = 1;
inline constexpr int kGame = 2;
}  // namespace SceneIndex

}  // namespace ac
