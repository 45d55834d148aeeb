#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/MemoryPrefStore.h"

namespace ac::testing {

// A backend that only answers; the engine-rule tests need nothing of a device.
class NullBackend : public Backend {
public:
    void PlaySound(const AudioClip&, float) override {}
    bool OpenURL(std::string_view) override { return true; }
    NetworkReachability reachability() const override {
        return NetworkReachability::ReachableViaLocalArea;
    }
    int screenWidth() const override { return 1080; }
    int screenHeight() const override { return 1920; }
};

class EngineTest : public ::testing::Test {
protected:
    // Declared first so that it outlives the engine, whose teardown still reports OnDestroy.
    std::vector<std::string> journal;
    MemoryPrefStore prefs;
    NullBackend backend;
    Engine engine{EngineServices{&prefs, &backend, nullptr, 7}};
};

// A component that writes what happens to it into a shared journal.
class Probe : public Component {
public:
    explicit Probe(std::vector<std::string>* journal = nullptr, std::string tag = {})
        : journal_(journal), tag_(std::move(tag)) {}
    void Note(const std::string& s) {
        if (journal_)
            journal_->push_back(tag_ + s);
    }
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    std::vector<std::string>* journal_;
    std::string tag_;
};

}  // namespace ac::testing
