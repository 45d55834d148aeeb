#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ac {

class Engine;

// A background scene load. Progress climbs to 0.9 over a few frames and holds there while
// allowSceneActivation is false; once allowed, the scene is activated at the end of that frame and
// progress becomes 1.
struct AsyncOperation {
    float progress = 0.f;
    bool isDone = false;
    bool allowSceneActivation = true;
    int buildIndex = -1;
};

// Scenes by build index. A load happens at the end of the frame in which it was asked for: every
// object not kept across loads is destroyed, then the scene's builder creates the new objects and
// the scene-loaded listeners are told.
class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;

    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void Register(int buildIndex, std::string name, Builder build);
    bool HasScene(int buildIndex) const { return scenes_.count(buildIndex) != 0; }
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    int activeSceneIndex() const { return active_; }
    const std::string& activeSceneName() const;

    int AddSceneLoadedListener(std::function<void(int)> fn);
    void RemoveSceneLoadedListener(int id);
    size_t sceneLoadedListenerCount() const { return listeners_.size(); }

    // Engine hooks.
    void AdvanceBackgroundLoads();
    bool hasPendingLoad() const { return pending_ >= 0; }
    void PerformPendingLoad();

private:
    struct Entry {
        std::string name;
        Builder build;
    };
    Engine& engine_;
    std::map<int, Entry> scenes_;
    int active_ = -1;
    int pending_ = -1;
    std::shared_ptr<AsyncOperation> async_;
    std::vector<std::pair<int, std::function<void(int)>>> listeners_;
    int nextListener_ = 1;
};

}  // namespace ac
