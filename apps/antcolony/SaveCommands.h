#pragma once

#include "AppOptions.h"

namespace ac {

class DataFolder;

// `--export-save`, `--import-save` and `--restore-backup`: work on the saved game of a locked
// data folder, print what was done (or why not, changing nothing), and return the exit code.
int RunSaveCommand(const AppOptions& options, const DataFolder& folder);

}  // namespace ac
