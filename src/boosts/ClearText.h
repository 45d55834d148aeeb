#pragma once

#include "platform/Component.h"

namespace ac {

class Label;

// A label that a control can empty: the label on the same object, found on the first frame.
class ClearText : public Component {
public:
    Label* text = nullptr;

    void Start() override;
    void Clear();
};

}  // namespace ac
