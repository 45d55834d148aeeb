/*
 * Passes application requests on to whichever engine is current at the time of the call, keeping
 * no state here. A link's text is checked first, without an engine, so a refused one never reaches
 * the backend.
 */
#include "platform/Application.h"

#include <cctype>
#include <string_view>

#include "platform/Debug.h"
#include "platform/Engine.h"

namespace ac {

namespace {

// Only text is lowered, so prefix must already be in lower case to match.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

}  // namespace

void Application::Quit() {
    Engine::Current().Quit();
}

bool Application::IsOpenableURL(std::string_view url) {
    for (char ch : url) {
        // Without the cast, bytes above 0x7F would be negative where char is signed and be refused
        // as blanks.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F)
            return false;
    }
    static constexpr std::string_view kSchemes[] = {"http://", "https://", "market://"};
    for (std::string_view scheme : kSchemes) {
        if (url.size() > scheme.size() && StartsWithIgnoreCase(url, scheme))
            return true;
    }
    return false;
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableURL(url)) {
        Debug::Log("OpenURL refused a link that is not http, https or market");
        return false;
    }
    return Engine::Current().backend().OpenURL(url);
}

NetworkReachability Application::internetReachability() {
    return Engine::Current().backend().reachability();
}

void Application::SetTargetFrameRate(int fps) {
    Engine::Current().backend().SetTargetFrameRate(fps);
}

void Application::SetKeepScreenAwake(bool awake) {
    Engine::Current().backend().SetKeepScreenAwake(awake);
}

}  // namespace ac
