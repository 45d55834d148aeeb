/*
 * Forwards pointer events to the rating panel's controller; without one, they are ignored.
 */
#include "popups/RateUsStar.h"

#include "popups/RateUs.h"

namespace ac {

void RateUsStar::OnPointerEnter(const PointerEventData&) {
    if (RateUs::Instance)
        RateUs::Instance->ActiveStar(starIndex);
}

void RateUsStar::OnPointerClick(const PointerEventData&) {
    if (RateUs::Instance)
        RateUs::Instance->SelectStar(starIndex);
}

}  // namespace ac
