#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Color.h"
#include "platform/RectTransform.h"
#include "platform/UIWidgets.h"
#include "platform/sdl/TextCache.h"

namespace ac {

// The laid-out lines of each label the interface draws, kept from frame to frame while the label
// and everything its layout reads (text, colour, sizes, alignment, wrapping, shrinking, its
// rectangle and the output's scale) stay as they were: a label that does not change is neither
// parsed nor laid out nor measured again, and costs no allocation. A label that changes is laid
// out afresh the frame it changes. Layouts of labels not drawn for a while are forgotten.
class LabelLayoutCache {
public:
    struct Layout {
        std::vector<Label::Run> runs;  // as drawn: shrunk to fit where the label asks
        std::vector<Label::Fragment> fragments;
        // For each fragment: its font size and its width in output pixels (a sprite's square).
        std::vector<int> pixels;
        std::vector<float> widths;
    };

    explicit LabelLayoutCache(TextCache& text) : text_(text) {}
    // The label's layout in `area` (canvas units), at `scale` output pixels per canvas unit.
    const Layout& Of(const Label& label, const Rect& area, float scale);
    void EndFrame();
    size_t keptCount() const { return entries_.size(); }

private:
    struct Entry {
        std::string text;
        Color color;
        float fontSize = 0.f, sizeTagUnit = 0.f, scale = 0.f;
        Label::Align align = Label::Align::Center;
        bool richText = false, wordWrap = false, shrinkToFit = false;
        Rect area;
        bool made = false;
        uint64_t lastUsed = 0;
        Layout layout;
    };
    static bool Same(const Entry& e, const Label& label, const Rect& area, float scale);

    TextCache& text_;
    std::unordered_map<const Label*, Entry> entries_;
    uint64_t frame_ = 0;
};

}  // namespace ac
