/*
 * Gives each dependency status its name for the log; a value outside the enumeration falls past
 * the switch and yields "Unknown".
 */
#include "services/RemoteConfigService.h"

namespace ac {

std::string_view ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "Unknown";
}

}  // namespace ac
