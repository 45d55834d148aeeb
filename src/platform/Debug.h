#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace ac {

// The switchable debug log. Lines carry no behaviour: the loader switches the log off for the
// whole run. Tests can capture lines to check what was reported.
class Debug {
public:
    static bool enabled();
    static void SetEnabled(bool on);
    // A developer's switch (the game's --debug-log): while set, the log stays on whatever the
    // game switches.
    static void SetKeepOn(bool on);
    // When capturing, lines are also kept in memory (tests); otherwise they go to stderr only
    // while echo is on.
    static void SetCapture(bool on);
    static void SetEcho(bool on);
    static const std::vector<std::string>& captured();
    static void ClearCaptured();
    static bool Contains(std::string_view text);

    static void LogLine(std::string_view line);

    template <class... Parts>
    static void Log(const Parts&... parts) {
        if (!enabled())
            return;
        std::ostringstream os;
        (os << ... << parts);
        LogLine(os.str());
    }
};

}  // namespace ac
