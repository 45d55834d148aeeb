#pragma once

#include "platform/Component.h"
#include "platform/UIWidgets.h"

namespace ac {

// Keeps a label showing what another label shows, so that a tutorial's copy of a HUD button
// carries the button's live price.
class LabelMirror : public Component {
public:
    const Label* source = nullptr;
    Label* target = nullptr;

    void Update() override {
        if (source && target && target->text != source->text)
            target->text = source->text;
    }
};

}  // namespace ac
