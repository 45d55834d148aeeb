#include "services/InternetConnect.h"

#include <memory>

#include "platform/Debug.h"
#include "platform/WebRequest.h"
#include "services/ServiceSettings.h"

namespace ac {

InternetConnect::InternetConnect() : probeUrl(ServiceSettings::Current().probeUrl) {}

Routine InternetConnect::CheckInternetConnection(std::function<void(bool)> action) {
    // Owned by the routine: a probe still under way when the component goes is stopped with it.
    auto request = std::make_unique<WebRequest>(probeUrl, kTimeoutSeconds);
    co_await Until([&request] { return request->isDone(); });
    const WebResponse response = request->response();
    const bool ok = response.answered() && response.status < 400;
    Debug::Log(
        "InternetConnect: ", probeUrl, ok ? " reached" : " failed: ",
        ok ? ""
           : (response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error));
    if (action)
        action(ok);
}

}  // namespace ac
