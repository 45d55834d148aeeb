#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/MemoryPrefStore.h"
#include "support/TempDir.h"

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

using test::ReadBytes;
using test::TempDir;

}  // namespace ac::simtest
