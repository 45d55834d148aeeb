#pragma once

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "colony/MoveAnt.h"
#include "colony/TargetController.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "support/GameHarness.h"

namespace ac::colonytest {

inline std::filesystem::path FixtureDir() {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures";
}

// Points the model loader at another assets folder while it lives.
class ModelRoot {
public:
    explicit ModelRoot(const std::filesystem::path& dir) : previous_(Resources::root()) {
        Resources::SetRoot(dir.string());
    }
    ~ModelRoot() { Resources::SetRoot(previous_); }
    ModelRoot(const ModelRoot&) = delete;
    ModelRoot& operator=(const ModelRoot&) = delete;

private:
    std::string previous_;
};

// A scratch assets folder whose models/W1_F0.json holds the given text.
class ScratchModel {
public:
    explicit ScratchModel(const std::string& json, const std::string& tag) {
        dir_ = std::filesystem::temp_directory_path() /
               ("colony_model_" + tag + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "models");
        std::ofstream(dir_ / "models" / "W1_F0.json") << json;
    }
    ~ScratchModel() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

// One eatable box at local (x, y, z) of the food.
inline std::string SinglePartModel(float x, float y, float z) {
    return "{\"name\":\"One\",\"children\":[{\"name\":\"Only\",\"position\":[" + std::to_string(x) +
           "," + std::to_string(y) + "," + std::to_string(z) +
           "],\"shape\":\"box\",\"size\":[0.2,0.2,0.2]}]}";
}

// `count` low eatable boxes in a row across the front of the food, 0.2 apart.
inline std::string PartRowModel(const std::string& name, int count) {
    std::string parts;
    for (int i = 0; i < count; ++i) {
        const float x = -0.1f * float(count - 1) + 0.2f * float(i);
        parts += std::string(i ? "," : "") + "{\"name\":\"P" + std::to_string(i) +
                 "\",\"position\":[" + std::to_string(x) +
                 ",0.1,0],\"shape\":\"box\",\"size\":[0.15,0.15,0.15]}";
    }
    return "{\"name\":\"" + name + "\",\"children\":[" + parts + "]}";
}

inline GameHarnessOptions Options(PrefStore* prefs, int framesAfterLoad = 1) {
    GameHarnessOptions o;
    o.prefs = prefs;
    o.framesAfterLoad = framesAfterLoad;
    return o;
}

inline TargetController& TC() {
    return *TargetController::instance;
}

inline bool Sorted() {
    return TargetController::instance && TargetController::instance->totalCargoCount != INT_MAX;
}

// Steps until the food has slid in and its parts are sorted.
inline bool StepUntilSorted(GameHarness& h) {
    return Sorted() || h.StepUntil(Sorted, 200);
}

inline MoveAnt& FirstAnt() {
    return *TC().AntList.at(0);
}

// Walking home: carrying, no part in sight, on the ground.
inline bool WalkingHome(const MoveAnt& ant) {
    return !ant.cargoList.empty() && ant.TargetObject == nullptr && ant.isGrounded;
}

inline bool Biting(const MoveAnt& ant) {
    return ant.anim && ant.anim->currentState() == "AntBite";
}

inline float TotalGold(GameHarness& h) {
    return h.prefs().GetFloat("total_gold", 0.f);
}

}  // namespace ac::colonytest
