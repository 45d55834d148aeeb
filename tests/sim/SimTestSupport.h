#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/MemoryPrefStore.h"

namespace ac::simtest {

// A player past every lesson (trap, upgrades, tapping, chests, worlds), with five traps in
// stock: the ant eater's visits end with a trap and the colony goes on working, the regular
// chests come, and no lesson stands in the milestones.
inline void MakeTrainedPlayer(MemoryPrefStore& prefs) {
    prefs.SetInt("complate_guidance_trap", 1);
    for (const char* key :
         {"IS_SPEED_GUIDENCE_COMPLETED", "IS_WORKER_GUIDENCE_COMPLETED",
          "IS_POWER_GUIDENCE_COMPLETED", "IS_TAP_GUIDENCE_COMPLETED",
          "IS_X2GOLD_GUIDENCE_COMPLETED", "IS_X2SPEED_GUIDENCE_COMPLETED",
          "IS_ANTFORCE_GUIDENCE_COMPLETED", "IS_WORLD_TRANSITION_GUIDENCE_COMPLETED",
          "IS_OPEN_WORLD_GUIDENCE_COMPLETED"})
        prefs.SetInt(key, 1);
    prefs.SetInt("TrapCount_World_0", 5);
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "antcolony-sim-test-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace ac::simtest
