#pragma once

#include <vector>

#include "platform/Renderer.h"
#include "platform/SingleInstance.h"
#include "popups/PopupType.h"

namespace ac {

class Chest;

// Owns the two chests, draws their rewards and grants what a tapped chest carries. Flow:
//  - Start: once the three chest lessons are done, every chest begins its regular cycle
//    (Chest::InitChest(-1, true)); before that only the lesson chests come, started by the
//    delivering ant (MoveAnt) on the first entry of `chests`, the left chest;
//  - a chest starting its move calls GetRandomReward; the right chest sets isActiveRightChest,
//    which holds the ant eater's visits back (TargetController) until that chest is tapped;
//  - a chest's tap calls ClickedChest: the boost through PopupController::GiveBoostFromChest, the
//    gold through PopupController::OpenPopup(VIP);
//  - the lessons go through ChestLessons: a lesson chest's arrival queues its lesson in the
//    tutorial queue, its tap closes the lesson (GuidanceData), and every x2 speed chest's tap
//    starts the tap lesson's trigger (ClickerController).
class ChestController : public SingleInstance<ChestController, InstanceRule::LatestWins> {
public:
    // Latest wins. `Instance` is another name for `instance`.
    static inline ChestController*& Instance = instance;

    std::vector<Material> chestMainMaterials;  // the body's dress per reward index
    std::vector<Chest*> chests;                // the first entry is the left chest
    // Set when the right chest draws its reward; cleared only by a tap on the right chest.
    bool isActiveRightChest = false;
    // Reward index 0 to 3.
    const std::vector<PopupType> usableRewards{PopupType::GOLD2X, PopupType::SPEED2X,
                                               PopupType::ANT_FORCE, PopupType::VIP};
    std::vector<PopupType> currentUsingRewards;  // rewards carried by a chest at the moment
    PopupType lastLeftPopup = static_cast<PopupType>(0);

    void Start() override;

    void ClickedChest(Chest& chest);
    // Draws a reward for a chest, dresses the chest for it and returns it.
    PopupType GetRandomReward(Chest& chest, bool isRight);
    // A second draw, uniform over all four rewards, that no flow of the game uses.
    PopupType GetRandomReward2(Chest& chest);

    // The reward index of a reward (its place in usableRewards), -1 for others.
    [[nodiscard]] int RewardIndex(PopupType reward) const;
    [[nodiscard]] bool AllChestLessonsDone() const;

private:
    [[nodiscard]] int DrawLeftIndex() const;
    void Record(Chest& chest, int index);
    void GrantBoost(PopupType reward, bool lessonDone);
};

}  // namespace ac
