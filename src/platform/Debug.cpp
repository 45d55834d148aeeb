/*
 * Keeps the log's switches and captured lines as state shared by the whole process; LogLine tests
 * the switches and sends a line to memory, stderr, both or neither.
 */
#include "platform/Debug.h"

#include <cstdio>

namespace ac {

namespace {
bool g_enabled = true;
bool g_capture = false;
bool g_echo = false;
bool g_keepOn = false;
// Built on first use, so lines can be captured even during static initialization.
std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}
}  // namespace

bool Debug::enabled() {
    return g_enabled || g_keepOn;
}
void Debug::SetEnabled(bool on) {
    g_enabled = on;
}
void Debug::SetKeepOn(bool on) {
    g_keepOn = on;
}
void Debug::SetCapture(bool on) {
    g_capture = on;
}
void Debug::SetEcho(bool on) {
    g_echo = on;
}
const std::vector<std::string>& Debug::captured() {
    return Lines();
}
void Debug::ClearCaptured() {
    Lines().clear();
}

bool Debug::Contains(std::string_view text) {
    for (const auto& l : Lines()) {
        if (l.find(text) != std::string::npos)
            return true;
    }
    return false;
}

void Debug::LogLine(std::string_view line) {
    // Log has tested this before formatting, but LogLine can also be called directly.
    if (!enabled())
        return;
    if (g_capture)
        Lines().emplace_back(line);
    // The explicit length is needed because a string_view need not end in a null.
    if (g_echo)
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace ac
