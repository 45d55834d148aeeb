/*
 * Serves the game's requests for sound, links, network state and the screen saver through SDL and
 * the system's interface list. The calls are independent of one another; sound goes to audio_ and
 * is dropped when that is null.
 */
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cctype>
#include <string>

#include "platform/Application.h"
#include "platform/sdl/SdlAudio.h"

namespace ac {

void SdlBackend::PlaySound(const AudioClip& clip, float volume) {
    if (audio_)
        audio_->Play(clip, volume);
}

std::string SdlBackend::DesktopLink(std::string_view url, std::string_view marketWebBase) {
    static constexpr std::string_view kMarket = "market://";
    bool market = !marketWebBase.empty() && url.size() >= kMarket.size();
    for (size_t i = 0; market && i < kMarket.size(); ++i)
        market = std::tolower(static_cast<unsigned char>(url[i])) == kMarket[i];
    if (!market)
        return std::string(url);
    return std::string(marketWebBase) + std::string(url.substr(kMarket.size()));
}

bool SdlBackend::OpenURL(std::string_view url) {
    if (!Application::IsOpenableURL(url))
        return false;
    const std::string copy = DesktopLink(url, marketWebBase_);
    // Checked again because the rewritten link is a different string from the one tested above.
    if (!Application::IsOpenableURL(copy))
        return false;
    return SDL_OpenURL(copy.c_str()) == 0;
}

NetworkReachability SdlBackend::reachability() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return NetworkReachability::NotReachable;
    bool up = false;
    for (const ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // Interfaces can lack an address, so that is tested before the family is read.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) ||
            !(a->ifa_flags & IFF_RUNNING)) {
            continue;
        }
        up = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalArea : NetworkReachability::NotReachable;
}

void SdlBackend::SetKeepScreenAwake(bool awake) {
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    if (awake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

}  // namespace ac
