#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace ac {

// A one-shot probe of the network by web request: one GET to the configured address, and the
// callback learns whether it went through (true) or reported an error (false: no answer, an
// HTTP status of 400 or more, or no address configured). No game code starts it.
class InternetConnect : public Component {
public:
    static constexpr double kTimeoutSeconds = 10.0;

    // The address from the settings the game runs with.
    InternetConnect();

    std::string probeUrl;

    Routine CheckInternetConnection(std::function<void(bool)> action);
};

}  // namespace ac
