#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ac {

class GameObject;
class Engine;

// A template object: a recipe that builds a fresh object tree each time it is instantiated.
// Content defines templates in code or loads them from model files; the game only instantiates.
struct Prefab {
    std::string name;
    std::function<GameObject*(Engine&)> build;
};
using PrefabRef = std::shared_ptr<const Prefab>;

inline PrefabRef MakePrefab(std::string name, std::function<GameObject*(Engine&)> build) {
    return std::make_shared<const Prefab>(Prefab{std::move(name), std::move(build)});
}

}  // namespace ac
