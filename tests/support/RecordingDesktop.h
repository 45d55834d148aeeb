#pragma once

#include <string>
#include <vector>

#include "services/DesktopNotifier.h"

namespace ac {

// A desktop that records the bubbles it is asked to show, and lets a test click them.
class RecordingDesktop : public DesktopNotifier {
public:
    struct Bubble {
        int id;
        std::string title;
        std::string text;
        Actions actions;
    };

    void Show(int id, const std::string& title, const std::string& text, const std::string&,
              const Actions& actions) override {
        bubbles.push_back({id, title, text, actions});
    }
    void CloseAll() override { ++closeAllCount; }
    void SetActionHandler(ActionHandler h) override { handler = std::move(h); }

    // The player chose `action` on bubble `id`, as the desktop reports it on the main thread.
    void Click(int id, const std::string& action = "default") {
        if (handler)
            handler(id, action);
    }

    std::vector<Bubble> bubbles;
    int closeAllCount = 0;
    ActionHandler handler;
};

}  // namespace ac
