#pragma once

namespace ac {

// One step of the tutorial queue. The base step shows nothing and counts as finished; each
// overlay's step overrides Start and IsFinished.
class GuidenceAction {
public:
    virtual ~GuidenceAction() = default;
    virtual void Start() {}
    virtual void SetIndex(int value) { index = value; }
    virtual void Update() {}
    virtual bool IsFinished() { return true; }

    int index = 0;
};

}  // namespace ac
