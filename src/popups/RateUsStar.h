#pragma once

#include "platform/Component.h"
#include "platform/UIWidgets.h"

namespace ac {

// One star of the rating panel: the pointer arriving lights the stars up to it, a click chooses
// it. Both go to RateUs::Instance.
class RateUsStar : public Component, public PointerClickHandler, public PointerEnterHandler {
public:
    // 0 for the leftmost star to 4 for the rightmost; set in the scene.
    int starIndex = 0;

    void OnPointerEnter(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace ac
