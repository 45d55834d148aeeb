/*
 * Marks tutorial lessons as completed in the preference store according to the stored game level.
 * Awake reads the level, takes the key names from the GuidanceData instance and writes 1 under
 * each key the level has earned. Without that instance there are no key names, so nothing is
 * written.
 */
#include "economy/DataControlForOldUsers.h"

#include <initializer_list>
#include <string>

#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/PrefStore.h"
#include "state/SaveKeys.h"
#include "tutorial/GuidanceData.h"

namespace ac {

void DataControlForOldUsers::Awake() {
    PrefStore& prefs = gameObject().engine().prefs();
    const GuidanceData* flags = GuidanceData::Instance;
    const int level = prefs.GetInt(SaveKeys::GameLevel, 0);
    Debug::Log("DataControlForOldUsers game level ", level);
    if (!flags) {
        Debug::Log("DataControlForOldUsers: no tutorial flags to bring up to date");
        return;
    }
    Debug::Log("DataControlForOldUsers x2 gold ", flags->Getx2GoldGuidanceValue(), " x2 speed ",
               flags->Getx2SpeedGuidanceValue());
    Debug::Log("DataControlForOldUsers ant force ", flags->GetAntForceGuidanceValue());

    auto mark = [&prefs](std::initializer_list<const std::string*> keys) {
        for (const std::string* key : keys)
            prefs.SetInt(*key, 1);
    };
    // The thresholds add up: level 2 passes this test and the next, level 3 passes all of them.
    // Keys are only set, never cleared.
    if (level > 0) {
        mark({&flags->Isx2GoldGuidanceCompletedKey, &flags->IsSpeedGuidanceCompletedKey,
              &flags->IsWorkerGuidanceCompletedKey, &flags->IsPowerGuidanceCompletedKey,
              &flags->IsTapMechanicCompletedKey});
    }
    if (level > 1)
        mark({&flags->Isx2SpeedGuidanceCompletedKey});
    if (level > 2)
        mark({&flags->IsAntForceGuidanceCompletedKey});
}

}  // namespace ac
