#include "hazards/ChestController.h"

#include <algorithm>

#include "economy/UIController.h"
#include "hazards/Chest.h"
#include "hazards/ChestLessons.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "popups/PopupController.h"

namespace ac {

namespace {

// How many of the indices below `end` are not excluded.
template <class Excluded>
int CountAllowed(int end, const Excluded& excluded) {
    int n = 0;
    for (int i = 0; i < end; ++i)
        n += excluded(i) ? 0 : 1;
    return n;
}

// The k-th (from 0) of the indices below `end` that are not excluded; -1 when there are fewer.
template <class Excluded>
int NthAllowed(int end, int k, const Excluded& excluded) {
    for (int i = 0; i < end; ++i) {
        if (!excluded(i) && k-- == 0)
            return i;
    }
    return -1;
}

}  // namespace

void ChestController::Start() {
    // Before the chest lessons are done only the lesson chests come.
    if (!ChestLessons::AllDone())
        return;
    for (Chest* chest : chests) {
        if (chest)
            chest->InitChest(-1, true);
    }
}

int ChestController::RewardIndex(PopupType reward) const {
    for (size_t i = 0; i < usableRewards.size(); ++i) {
        if (usableRewards[i] == reward)
            return static_cast<int>(i);
    }
    return -1;
}

bool ChestController::AllChestLessonsDone() const {
    return ChestLessons::AllDone();
}

int ChestController::DrawLeftIndex() const {
    // Never the last entry, VIP: that one is the right chest's.
    return gameObject().engine().random().Range(0, static_cast<int>(usableRewards.size()) - 1);
}

void ChestController::Record(Chest& chest, int index) {
    currentUsingRewards.push_back(usableRewards[size_t(index)]);
    for (int i = 0; i < static_cast<int>(usableRewards.size()); ++i) {
        if (i == index)
            chest.ChestSetActive(i);
        else
            chest.ChestSetDeactive(i);
    }
}

PopupType ChestController::GetRandomReward(Chest& chest, bool isRight) {
    int index;
    if (isRight) {
        isActiveRightChest = true;
        index = static_cast<int>(usableRewards.size()) - 1;
    } else {
        index = DrawLeftIndex();
    }
    auto inUse = [this](PopupType r) {
        return std::find(currentUsingRewards.begin(), currentUsingRewards.end(), r) !=
               currentUsingRewards.end();
    };
    if (usableRewards.size() - currentUsingRewards.size() >= 2) {
        // Redrawing until a left boost is neither in use nor the last one gives each allowed
        // boost the same chance; drawing among the allowed ones does so too, and also ends when
        // the list of rewards in use is out of step with the chests and allows none.
        auto excluded = [&](int i) {
            return inUse(usableRewards[size_t(i)]) || usableRewards[size_t(i)] == lastLeftPopup;
        };
        if (excluded(index)) {
            // Counted, then the drawn one found again: a draw allocates nothing.
            const int left = static_cast<int>(usableRewards.size()) - 1;
            const int allowed = CountAllowed(left, excluded);
            if (allowed == 0) {
                Debug::Log("GetRandomReward: no left boost is free; keeping the first draw");
            } else {
                index =
                    NthAllowed(left, gameObject().engine().random().Range(0, allowed), excluded);
            }
        }
    }
    Record(chest, index);
    const PopupType pick = usableRewards[size_t(index)];
    if (!isRight)
        lastLeftPopup = pick;
    return pick;
}

PopupType ChestController::GetRandomReward2(Chest& chest) {
    Random& random = gameObject().engine().random();
    const int n = static_cast<int>(usableRewards.size());
    int index = random.Range(0, n);
    // With at most two rewards in use a free one remains.
    while (std::find(currentUsingRewards.begin(), currentUsingRewards.end(),
                     usableRewards[size_t(index)]) != currentUsingRewards.end()) {
        index = random.Range(0, n);
    }
    Record(chest, index);
    return usableRewards[size_t(index)];
}

void ChestController::GrantBoost(PopupType reward, bool lessonDone) {
    if (PopupController::instance)
        PopupController::instance->GiveBoostFromChest(reward, !lessonDone);
    if (!lessonDone)
        ChestLessons::Complete(reward);
}

void ChestController::ClickedChest(Chest& chest) {
    if (chest.chestType == ChestType::RIGHT)
        isActiveRightChest = false;
    if (ChestLessons::AllDone())
        chest.ResetChest();
    else
        chest.RepositionChest();
    if (UIController::instance)
        UIController::instance->ActivateWaitCanvas();

    const PopupType reward = chest.currentBoost;
    switch (reward) {
        case PopupType::ANT_FORCE:
        case PopupType::GOLD2X:
            GrantBoost(reward, ChestLessons::Done(reward));
            break;
        case PopupType::SPEED2X:
            GrantBoost(reward, ChestLessons::Done(reward));
            ChestLessons::StartTapLesson();
            break;
        case PopupType::VIP:
            if (PopupController::instance)
                PopupController::instance->OpenPopup(PopupType::VIP);
            break;
        default:
            break;
    }
}

}  // namespace ac
