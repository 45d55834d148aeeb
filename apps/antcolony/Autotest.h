#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "AppOptions.h"
#include "platform/MemoryPrefStore.h"

namespace ac {

class Engine;
class PrefStore;
class SdlFrameHost;

// The game's test hook: once `startFrame` frames have run it takes its steps one after another:
// a click on a named button, with a real SDL mouse press and release at the centre of the
// button's rectangle, after which it prints which saved values the click changed; a real SDL
// mouse move to the centre of a named object; or showing a named hidden object. Then it asks SDL
// to quit.
//
// Output, one line each, on stdout:
//   autotest: click NAME at X,Y (interactable|not interactable)
//   autotest: NAME: KEY A -> B          for every saved value the click changed
//   autotest: NAME: no saved value changed
//   autotest: missing button NAME
//   autotest: hover NAME at X,Y
//   autotest: show NAME
//   autotest: missing object NAME
//   autotest: done
class Autotest {
public:
    static constexpr int64_t kFramesBetweenClicks = 20;
    static constexpr int64_t kSettleFrames = 10;

    Autotest(std::vector<AutotestStep> steps, int64_t startFrame, const MemoryPrefStore& prefs);
    void AfterFrame(Engine& engine, SdlFrameHost& host);
    bool active() const { return !steps_.empty(); }
    // 0 when every button and object was there, 3 otherwise.
    int exitCode() const { return missing_ ? 3 : 0; }

    // Writes KEY=VALUE pairs: an int, a float when the value has a '.', otherwise a text.
    static void ApplySets(const std::vector<std::pair<std::string, std::string>>& sets,
                          PrefStore& prefs);

private:
    void Click(Engine& engine, SdlFrameHost& host, const std::string& name);
    void Hover(Engine& engine, SdlFrameHost& host, const std::string& name);
    void ShowObject(Engine& engine, const std::string& name);
    void Report(const std::string& name);

    std::vector<AutotestStep> steps_;
    int64_t startFrame_;
    const MemoryPrefStore& prefs_;
    PrefMap before_;
    size_t next_ = 0;
    int64_t reportAt_ = -1;
    bool missing_ = false;
    bool quitSent_ = false;
};

}  // namespace ac
