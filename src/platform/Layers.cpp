/*
 * Maps layer names to numbers and back by exact, case-sensitive match.
 */
#include "platform/Layers.h"

namespace ac::Layers {

int NameToLayer(std::string_view name) {
    if (name == "Food")
        return Food;
    if (name == "Ant")
        return Ant;
    if (name == "UI")
        return UI;
    return Default;
}

std::string_view LayerToName(int layer) {
    switch (layer) {
        case Food:
            return "Food";
        case Ant:
            return "Ant";
        case UI:
            return "UI";
        // Round trips can lose the number: 3 reads as "Default", which maps to 0.
        default:
            return "Default";
    }
}

}  // namespace ac::Layers
