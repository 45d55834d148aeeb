#pragma once

namespace ac {

// The colony holds still (the ants stop, the tap bonus reads 0, no ant eater comes) while a popup
// or a tutorial step is showing. Every controller that pauses for the player asks this; the
// header stays light so that asking does not pull in the popup and tutorial controllers.
[[nodiscard]] bool IsColonyHalted();

}  // namespace ac
