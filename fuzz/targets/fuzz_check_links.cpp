// Any text through CheckLinks: every address found comes back as link markup, and the rewritten
// text parses and lays out as rich text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/LinkHelper.h"
#include "platform/UIWidgets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string out = ac::LinkHelper::CheckLinks(text);
    for (const std::string& address : ac::LinkHelper::FindAddresses(text)) {
        if (out.find(ac::LinkHelper::FullLink(address)) == std::string::npos)
            std::abort();
    }
    ac::Label label;
    label.text = out;
    (void)ac::Label::LayoutRuns(label.Parse(), ac::Rect{0.f, 0.f, 300.f, 100.f},
                                ac::Label::Align::Left, 24.f, true);
    return 0;
}
