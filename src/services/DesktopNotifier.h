#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ac {

// A notification bubble on the desktop. Showing never blocks the caller and never fails towards
// it: where the desktop has no notification service, nothing is shown.
class DesktopNotifier {
public:
    // Action keys and their button labels; "default" is a click on the bubble itself.
    using Actions = std::vector<std::pair<std::string, std::string>>;
    // Called on the main thread with the bubble's id and the action key the player chose.
    using ActionHandler = std::function<void(int id, const std::string& action)>;

    virtual ~DesktopNotifier() = default;

    virtual void Show(int id, const std::string& title, const std::string& text,
                      const std::string& icon, const Actions& actions) = 0;
    // Takes every bubble shown by this notifier off the desktop.
    virtual void CloseAll() = 0;
    virtual void SetActionHandler(ActionHandler handler) = 0;
};

}  // namespace ac
