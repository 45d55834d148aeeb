/*
 * Swaps scenes in two stages: requests only record a build index in pending_, and
 * PerformPendingLoad later tears down the old objects, runs the builder and tells the listeners. A
 * background load ends in the same slot, since AdvanceBackgroundLoads copies its index there once
 * activation is allowed.
 */
#include "platform/SceneManager.h"

#include <algorithm>
#include <cstdio>

#include "platform/Engine.h"

namespace ac {

void SceneManager::Register(int buildIndex, std::string name, Builder build) {
    scenes_[buildIndex] = Entry{std::move(name), std::move(build)};
}

const std::string& SceneManager::activeSceneName() const {
    static const std::string none;
    auto it = scenes_.find(active_);
    return it == scenes_.end() ? none : it->second.name;
}

void SceneManager::LoadScene(int buildIndex) {
    pending_ = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    async_ = std::make_shared<AsyncOperation>();
    async_->buildIndex = buildIndex;
    return async_;
}

int SceneManager::AddSceneLoadedListener(std::function<void(int)> fn) {
    int id = nextListener_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const auto& p) { return p.first == id; }),
                     listeners_.end());
}

void SceneManager::AdvanceBackgroundLoads() {
    if (!async_ || async_->isDone)
        return;
    // Loading "work" takes a few frames; activation waits at 0.9 until allowed.
    async_->progress = std::min(0.9f, async_->progress + 0.3f);
    // Progress runs 0.3, 0.6, 0.9, so the third call can activate. A load already pending keeps
    // its slot; this one tries again on the next call.
    if (async_->progress >= 0.9f && async_->allowSceneActivation && pending_ < 0) {
        pending_ = async_->buildIndex;
    }
}

void SceneManager::PerformPendingLoad() {
    int index = pending_;
    // Cleared before the builder and listeners run, so a load they ask for stays pending.
    pending_ = -1;
    auto it = scenes_.find(index);
    if (it == scenes_.end()) {
        std::fprintf(stderr, "no scene with build index %d\n", index);
        return;
    }
    engine_.DestroySceneObjects();
    active_ = index;
    engine_.BeginBuild();
    it->second.build(engine_);
    engine_.EndBuild();
    if (async_ && async_->buildIndex == index) {
        async_->progress = 1.f;
        async_->isDone = true;
        async_.reset();
    }
    // Iterates over a copy because a listener may add or remove listeners while being called.
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners)
        fn(index);
}

}  // namespace ac
