/*
 * Builds the upgrade curves of the five worlds and looks them up by world id and button type. The
 * constructor fills the table once and no method changes it afterwards, so pointers from
 * GetButtonInfo stay valid as long as their PriceTables object lives unmoved.
 */
#include "economy/PriceTables.h"

namespace ac {

namespace {

constexpr int SpeedLimit = 50;
constexpr int WorkerLimit = 50;
constexpr int StrengthLimit = 8;
// A negative value, so it can't be mistaken for a real level count.
constexpr int NoLimit = -1;

}  // namespace

PriceTables::PriceTables() {
    InitWorldResources();
}

const PriceTables& PriceTables::Shared() {
    // Built on the first call and kept until the program ends; later calls return the same object.
    static const PriceTables tables;
    return tables;
}

// Appends one row per world, so the order of the calls decides the world id; a new world belongs
// at the end.
void PriceTables::InitWorldResources() {
    using enum ButtonType;
    // World 0.
    buttonInfos_.push_back({
        ButtonInfo(SPEED, {10}, {1.09f}, SpeedLimit),
        ButtonInfo(WORKER, {5}, {1.08f}, WorkerLimit),
        ButtonInfo(STRENGTH, {70, 150, 300}, {1.3f}, StrengthLimit),
        ButtonInfo(TRAP, {400}, {1.082f}, NoLimit),
    });
    // World 1.
    buttonInfos_.push_back({
        ButtonInfo(SPEED, {40}, {1.09f}, SpeedLimit),
        ButtonInfo(WORKER, {20}, {1.08f}, WorkerLimit),
        ButtonInfo(STRENGTH, {400}, {1.3f}, StrengthLimit),
        ButtonInfo(TRAP, {400}, {1.082f}, NoLimit),
    });
    // World 2.
    buttonInfos_.push_back({
        ButtonInfo(SPEED, {200}, {1.09f}, SpeedLimit),
        ButtonInfo(WORKER, {100}, {1.08f}, WorkerLimit),
        ButtonInfo(STRENGTH, {800, 1000, 1200}, {1.5f}, StrengthLimit),
        ButtonInfo(TRAP, {1500}, {1.15f}, NoLimit),
    });
    // World 3.
    buttonInfos_.push_back({
        ButtonInfo(SPEED, {2000}, {1.09f}, SpeedLimit),
        ButtonInfo(WORKER, {1000}, {1.08f}, WorkerLimit),
        ButtonInfo(STRENGTH, {10000, 12000}, {1.5f}, StrengthLimit),
        ButtonInfo(TRAP, {8000, 15000}, {1.2f}, NoLimit),
    });
    // World 4.
    buttonInfos_.push_back({
        ButtonInfo(SPEED, {30000}, {1.09f}, SpeedLimit),
        ButtonInfo(WORKER, {15000}, {1.08f}, WorkerLimit),
        ButtonInfo(STRENGTH, {150000, 180000}, {1.5f}, StrengthLimit),
        ButtonInfo(TRAP, {120000, 225000}, {1.2f}, NoLimit),
    });
}

const ButtonInfo* PriceTables::GetButtonInfo(int worldId, ButtonType buttonType) const {
    if (worldId < 0 || worldId >= static_cast<int>(buttonInfos_.size())) {
        return nullptr;
    }
    for (const ButtonInfo& info : buttonInfos_[static_cast<std::size_t>(worldId)]) {
        if (info.buttonType == buttonType) {
            return &info;
        }
    }
    return nullptr;
}

// Uses only x: bounds at -8 and 8 give 4. The left bound must have the smaller x for the result to
// be positive.
float PriceTables::DistanceOfBounds(const Vec3& leftBound, const Vec3& rightBound) {
    return (rightBound.x - leftBound.x) * 0.25f;
}

}  // namespace ac
