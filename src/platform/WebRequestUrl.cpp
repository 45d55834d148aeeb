// The address check every form of WebRequest shares (the desktop one and the browser page's).
#include <algorithm>
#include <cctype>

#include "platform/WebRequest.h"

namespace ac {

namespace {

std::string LowerScheme(std::string s) {
    // tolower is undefined for negative values other than EOF, so each character goes in as
    // unsigned char.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

bool WebRequest::SplitUrl(const std::string& url, std::string& base, std::string& path) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return false;
    const std::string name = LowerScheme(url.substr(0, scheme));
    if (name != "http" && name != "https")
        return false;
    const size_t slash = url.find('/', scheme + 3);
    // Both outputs are written before the last checks, so they may have changed even when the
    // result is false.
    base = url.substr(0, slash);
    path = slash == std::string::npos ? "/" : url.substr(slash);
    // A base no longer than the scheme and its separator, 7 characters for http, has no host.
    if (base.size() <= scheme + 3)
        return false;
    for (char c : url) {
        if (static_cast<unsigned char>(c) <= ' ')
            return false;
    }
    return true;
}

}  // namespace ac
