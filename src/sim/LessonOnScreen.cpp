/*
 * Names the tutorial overlay that is active, checking the canvases of the guidance controller in a
 * fixed order and returning the first match. It only reads state.
 */
#include "sim/LessonOnScreen.h"

#include "platform/GameObject.h"
#include "tutorial/GuidanceController.h"
#include "tutorial/GuidanceListController.h"

namespace ac {

namespace {
bool Shown(const GameObject* g) {
    return g && g->activeInHierarchy();
}
}  // namespace

std::string LessonOnScreen() {
    const GuidanceController* g = GuidanceController::instance;
    if (!g)
        return {};
    if (Shown(g->GuidanceCanvas))
        return "lesson trap";
    static constexpr const char* kBottom[4] = {"SPEED", "WORKER", "STRENGTH", "tapping"};
    if (Shown(g->BottomGuidanceCanvas)) {
        // kBottom follows the order of BottomButtonsParents: index 1 gives "lesson WORKER". When
        // none of the four is shown, the checks below still run.
        for (int i = 0; i < 4; ++i) {
            if (Shown(g->BottomButtonsParents[static_cast<size_t>(i)]))
                return std::string("lesson ") + kBottom[i];
        }
    }
    if (Shown(g->ChestHand)) {
        static constexpr const char* kChest[3] = {"x2 gold chest", "x2 speed chest",
                                                  "ant force chest"};
        const GuidanceListController* q = GuidanceListController::instance;
        // -1 stands for no list or no current action. The range test then keeps the index inside
        // kChest, and the search moves on to the world canvases.
        const int i = q && q->currentAction ? q->currentAction->index : -1;
        if (i >= 0 && i < 3)
            return std::string("lesson ") + kChest[i];
    }
    if (Shown(g->WorldGuidenceCanvas))
        return "lesson world, first screen";
    if (Shown(g->WorldGuidenceCanvas2))
        return "lesson world, second screen";
    return {};
}

}  // namespace ac
