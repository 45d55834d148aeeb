#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/MemoryPrefStore.h"

namespace ac {

class Engine;
class PrefStore;
class SdlFrameHost;

// The game's test hook: once `startFrame` frames have run it clicks the named buttons one after
// another, each with a real SDL mouse press and release at the centre of the button's rectangle,
// prints which saved values each click changed, and then asks SDL to quit.
//
// Output, one line each, on stdout:
//   autotest: click NAME at X,Y (interactable|not interactable)
//   autotest: NAME: KEY A -> B          for every saved value the click changed
//   autotest: NAME: no saved value changed
//   autotest: missing button NAME
//   autotest: done
class Autotest {
public:
    static constexpr int64_t kFramesBetweenClicks = 20;
    static constexpr int64_t kSettleFrames = 10;

    Autotest(std::vector<std::string> clicks, int64_t startFrame, const MemoryPrefStore& prefs);
    void AfterFrame(Engine& engine, SdlFrameHost& host);
    bool active() const { return !clicks_.empty(); }
    // 0 when every button was there, 3 otherwise.
    int exitCode() const { return missing_ ? 3 : 0; }

    // Writes KEY=VALUE pairs: an int, a float when the value has a '.', otherwise a text.
    static void ApplySets(const std::vector<std::pair<std::string, std::string>>& sets,
                          PrefStore& prefs);

private:
    void Click(Engine& engine, SdlFrameHost& host, const std::string& name);
    void Report(const std::string& name);

    std::vector<std::string> clicks_;
    int64_t startFrame_;
    const MemoryPrefStore& prefs_;
    PrefMap before_;
    size_t next_ = 0;
    int64_t reportAt_ = -1;
    bool missing_ = false;
    bool quitSent_ = false;
};

}  // namespace ac
