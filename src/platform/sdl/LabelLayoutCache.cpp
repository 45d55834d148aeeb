/*
 * Lays out a label when it is first asked for and hands back the stored result until a compared
 * input differs. Of finds the entry by the label's address, marks it used and rebuilds it in place
 * if Same fails. EndFrame advances the clock those marks are measured against, so it belongs once
 * at the end of a frame.
 */
#include "platform/sdl/LabelLayoutCache.h"

#include <algorithm>
#include <cmath>

namespace ac {

namespace {

// An entry survives 120 calls of EndFrame after its last use and goes at the 121st.
constexpr uint64_t kKeepFrames = 120;

bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

// A further setting that affects layout must be added here, to Entry and to the copies in Of, or a
// stale layout is returned.
bool LabelLayoutCache::Same(const Entry& e, const Label& label, const Rect& area, float scale) {
    return e.made && e.scale == scale && SameRect(e.area, area) && e.fontSize == label.fontSize &&
           e.sizeTagUnit == label.sizeTagUnit && e.align == label.align &&
           e.richText == label.richText && e.wordWrap == label.wordWrap &&
           e.shrinkToFit == label.shrinkToFit && e.color == label.color && e.text == label.text;
}

const LabelLayoutCache::Layout& LabelLayoutCache::Of(const Label& label, const Rect& area,
                                                     float scale) {
    Entry& e = entries_[&label];
    e.lastUsed = frame_;
    if (Same(e, label, area, scale))
        return e.layout;
    e.text = label.text;
    e.color = label.color;
    e.fontSize = label.fontSize;
    e.sizeTagUnit = label.sizeTagUnit;
    e.scale = scale;
    e.align = label.align;
    e.richText = label.richText;
    e.wordWrap = label.wordWrap;
    e.shrinkToFit = label.shrinkToFit;
    e.area = area;
    e.made = true;
    Layout& l = e.layout;
    l.runs = label.FittedRuns();
    l.fragments = Label::LayoutRuns(l.runs, area, label.align, label.fontSize, label.wordWrap);
    l.pixels.clear();
    l.widths.clear();
    for (const Label::Fragment& f : l.fragments) {
        const Label::Run& run = l.runs[static_cast<size_t>(f.run)];
        // Size 20 at scale 1.5 gives 30 pixels; size 0.3 at scale 1 rounds to 0 and is raised to
        // 1.
        const int px = std::max(1, static_cast<int>(std::lround(run.size * scale)));
        l.pixels.push_back(px);
        l.widths.push_back(run.sprite >= 0 ? run.size * scale
                                           : static_cast<float>(text_.Width(f.text, px, run.bold)));
    }
    return l;
}

void LabelLayoutCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace ac
