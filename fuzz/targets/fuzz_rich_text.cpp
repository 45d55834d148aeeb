// Any text as a label's rich text: parsing and laying it out never crash, and every fragment
// points at a parsed run.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/UIWidgets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ac::Label label;
    label.text.assign(reinterpret_cast<const char*>(data), size);
    const auto runs = label.Parse();
    (void)label.PlainText();
    for (bool wrap : {false, true}) {
        const auto fragments = ac::Label::LayoutRuns(runs, ac::Rect{0.f, 0.f, 300.f, 100.f},
                                                     ac::Label::Align::Center, 24.f, wrap);
        for (const auto& f : fragments) {
            if (f.run < 0 || static_cast<std::size_t>(f.run) >= runs.size())
                std::abort();
        }
    }
    return 0;
}
