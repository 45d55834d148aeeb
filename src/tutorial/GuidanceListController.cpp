#include "tutorial/GuidanceListController.h"

namespace ac {}  // namespace ac
