#pragma once

#include "platform/Component.h"
#include "platform/UIWidgets.h"

namespace ac {

class Label;

// Opens the link under a tap on the rich-text label of its object, with the device's default
// handler (Application::OpenURL: no shell, only http, https and market links). A tap beside
// every link does nothing. The label must take taps (raycastTarget) for the event system to
// deliver them here.
class LinkClickable : public Component, public PointerClickHandler {
public:
    // The label on this object, looked up each time the component is enabled.
    Label* text = nullptr;

    void OnEnable() override;
    void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace ac
