#pragma once

namespace ac {

// One step of the tutorial queue: a plain object, not a component. The base step shows nothing
// and counts as finished; each kind overrides Start (show its overlay) and IsFinished (its flag).
class GuidenceAction {
public:
    virtual ~GuidenceAction() = default;
    virtual void Start() {}
    virtual void SetIndex(int value) { index = value; }
    // Never called by the queue.
    virtual void Update() {}
    virtual bool IsFinished() { return true; }

    int index = 0;
};

// Upgrade buttons (0 SPEED, 1 WORKER, 2 STRENGTH) and tapping (3).
class BottomSampleGuidanceAction : public GuidenceAction {
public:
    void Start() override;
    bool IsFinished() override;
};

// The chest boosts (0 x2 gold, 1 x2 speed, 2 ant force); any other index never finishes.
class ChestSampleGuidanceAction : public GuidenceAction {
public:
    void Start() override;
    bool IsFinished() override;
};

// The world tutorial's first screen.
class WorldSampleGuidanceAction : public GuidenceAction {
public:
    void Start() override;
    bool IsFinished() override;
};

// The world tutorial's second screen.
class OpenWorldSampleGuidanceAction : public GuidenceAction {
public:
    void Start() override;
    bool IsFinished() override;
};

}  // namespace ac
