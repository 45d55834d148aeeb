#pragma once

#include <memory>
#include <string>

#include "services/DesktopNotifier.h"

namespace ac {

// Desktop bubbles through the freedesktop notification service on the session's D-Bus, by
// libnotify. All talk with the bus happens on a worker thread of its own (started with the first
// bubble), so a slow or missing service never holds up a frame; the player's clicks come back
// through the main thread. Without a session bus nothing is started at all: no bus is launched
// and no bubble is shown.
class LibnotifyDesktop : public DesktopNotifier {
public:
    explicit LibnotifyDesktop(std::string appName);
    ~LibnotifyDesktop() override;
    LibnotifyDesktop(const LibnotifyDesktop&) = delete;
    LibnotifyDesktop& operator=(const LibnotifyDesktop&) = delete;

    // Whether the session names a bus (DBUS_SESSION_BUS_ADDRESS, or the per-user bus socket).
    static bool SessionBusPresent();

    void Show(int id, const std::string& title, const std::string& text, const std::string& icon,
              const Actions& actions) override;
    void CloseAll() override;
    void SetActionHandler(ActionHandler handler) override;

private:
    struct Worker;
    bool EnsureWorker();

    std::string appName_;
    std::shared_ptr<Worker> worker_;
    // Shared with the worker's posted continuations; used on the main thread only.
    struct Shared {
        bool alive = true;
        ActionHandler handler;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace ac
