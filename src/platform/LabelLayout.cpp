#include <algorithm>
#include <iterator>

#include "platform/GameObject.h"
#include "platform/UIWidgets.h"

namespace ac {

namespace {

constexpr float kGlyphWidth = 0.55f;  // of the size, per character
constexpr float kLineHeight = 1.2f;   // of the largest size on the line
constexpr float kFitSlack = 1e-3f;    // rounding room when a word exactly fills a line

// One character, one sprite, or a forced line break (which has no width).
struct Glyph {
    int run = 0;
    size_t begin = 0, end = 0;  // bytes of the run's text
    float width = 0.f;
    float size = 0.f;
    bool space = false;
    bool lineBreak = false;
};

struct Line {
    std::vector<Glyph> glyphs;
    float largestSize = 0.f;
};

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::vector<Glyph> Flatten(const std::vector<Label::Run>& runs) {
    std::vector<Glyph> glyphs;
    size_t bytes = 0;
    for (const Label::Run& run : runs)
        bytes += run.text.size() + 2;  // a character takes a byte or more; a sprite, a break
    glyphs.reserve(bytes);
    for (size_t r = 0; r < runs.size(); ++r) {
        const Label::Run& run = runs[r];
        const int index = static_cast<int>(r);
        if (run.sprite >= 0) {
            glyphs.push_back({index, 0, 0, run.size, run.size, false, false});
        }
        const std::string& t = run.text;
        for (size_t b = 0; b < t.size();) {
            size_t e = b + 1;
            while (e < t.size() && IsContinuationByte(t[e]))
                ++e;
            glyphs.push_back({index, b, e, kGlyphWidth * run.size, run.size, t[b] == ' ', false});
            b = e;
        }
        if (run.lineBreak)
            glyphs.push_back({index, 0, 0, 0.f, run.size, false, true});
    }
    return glyphs;
}

float Width(const std::vector<Glyph>& glyphs) {
    float w = 0.f;
    for (const Glyph& g : glyphs)
        w += g.width;
    return w;
}

// The greedy fill of one paragraph (glyphs up to and including a forced break): as many words on
// each line as fit in maxWidth. The walk keeps the line's width and whether a word is on it; the
// sink is told what goes on the line and where lines end: Blank(glyph), Word(first, end),
// ForcedBreak(glyph), Wrap() before a word that starts a line of its own, and Last() at the end
// when anything is on the last line.
template <class Sink>
void FillGreedy(const Glyph* first, const Glyph* last, float maxWidth, bool wordWrap, Sink& sink) {
    float width = 0.f;
    bool any = false, content = false;
    for (const Glyph* g = first; g < last;) {
        if (g->lineBreak) {
            sink.ForcedBreak(*g);
            width = 0.f;
            any = content = false;
            ++g;
            continue;
        }
        if (g->space) {
            sink.Blank(*g);
            width += g->width;
            any = true;
            ++g;
            continue;
        }
        const Glyph* wordEnd = g;
        float wordWidth = 0.f;
        while (wordEnd < last && !wordEnd->space && !wordEnd->lineBreak) {
            wordWidth += wordEnd->width;
            ++wordEnd;
        }
        if (wordWrap && content && width + wordWidth > maxWidth + kFitSlack) {
            sink.Wrap();
            width = 0.f;
        }
        sink.Word(g, wordEnd);
        width += wordWidth;
        any = content = true;
        g = wordEnd;
    }
    if (any)
        sink.Last();
}

std::vector<Line> FillLines(const Glyph* first, const Glyph* last, float maxWidth, bool wordWrap) {
    struct Lines {
        std::vector<Line> lines;
        Line line;
        void Finish() {
            lines.push_back(std::move(line));
            line = Line{};
        }
        void Blank(const Glyph& g) { line.glyphs.push_back(g); }
        void Word(const Glyph* begin, const Glyph* end) {
            line.glyphs.insert(line.glyphs.end(), begin, end);
        }
        void ForcedBreak(const Glyph& g) {
            line.largestSize = std::max(line.largestSize, g.size);
            Finish();
        }
        void Wrap() {
            // Blanks where the line wraps take no room.
            while (!line.glyphs.empty() && line.glyphs.back().space)
                line.glyphs.pop_back();
            Finish();
        }
        void Last() { Finish(); }
    } sink;
    FillGreedy(first, last, maxWidth, wordWrap, sink);
    return std::move(sink.lines);
}

// How many lines FillLines makes of the paragraph, without making them.
size_t CountLines(const Glyph* first, const Glyph* last, float maxWidth, bool wordWrap) {
    struct Count {
        size_t lines = 0;
        void Blank(const Glyph&) {}
        void Word(const Glyph*, const Glyph*) {}
        void ForcedBreak(const Glyph&) { ++lines; }
        void Wrap() { ++lines; }
        void Last() { ++lines; }
    } sink;
    FillGreedy(first, last, maxWidth, wordWrap, sink);
    return sink.lines;
}

// A paragraph that wraps is broken into as many lines as the greedy fill needs, at the narrowest
// width that still needs no more: its lines come out near equal, so no last word is left alone
// on a line of its own. The line count never grows as the width grows, so the narrowest such
// width is found by halving, counting the lines of each width tried.
std::vector<Line> BalancedLines(const Glyph* first, const Glyph* last, float maxWidth,
                                bool wordWrap) {
    const size_t count = CountLines(first, last, maxWidth, wordWrap);
    if (!wordWrap || count < 2)
        return FillLines(first, last, maxWidth, wordWrap);
    constexpr float kBalanceStep = 0.5f;  // canvas units: far finer than a glyph
    float lo = 0.f, hi = maxWidth;
    while (hi - lo > kBalanceStep) {
        const float mid = (lo + hi) * 0.5f;
        if (CountLines(first, last, mid, wordWrap) <= count)
            hi = mid;
        else
            lo = mid;
    }
    return FillLines(first, last, hi, wordWrap);
}

std::vector<Line> BreakLines(const std::vector<Glyph>& glyphs, float maxWidth, bool wordWrap) {
    std::vector<Line> lines;
    const Glyph* const end = glyphs.data() + glyphs.size();
    for (const Glyph* first = glyphs.data(); first < end;) {
        const Glyph* last = first;
        while (last < end && !last->lineBreak)
            ++last;
        if (last < end)
            ++last;  // the forced break ends its paragraph
        std::vector<Line> paragraph = BalancedLines(first, last, maxWidth, wordWrap);
        lines.insert(lines.end(), std::make_move_iterator(paragraph.begin()),
                     std::make_move_iterator(paragraph.end()));
        first = last;
    }
    for (Line& l : lines) {
        for (const Glyph& g : l.glyphs)
            l.largestSize = std::max(l.largestSize, g.size);
    }
    return lines;
}

}  // namespace

std::vector<Label::Fragment> Label::LayoutRuns(const std::vector<Run>& runs, const Rect& area,
                                               Align align, float fontSize, bool wordWrap) {
    const std::vector<Line> lines = BreakLines(Flatten(runs), area.width, wordWrap);
    auto lineHeight = [fontSize](const Line& l) {
        return kLineHeight * (l.largestSize > 0.f ? l.largestSize : fontSize);
    };
    float blockHeight = 0.f;
    for (const Line& l : lines)
        blockHeight += lineHeight(l);

    std::vector<Fragment> out;
    float top = area.center().y + blockHeight * 0.5f;
    for (const Line& l : lines) {
        const float h = lineHeight(l);
        const float w = Width(l.glyphs);
        float x = area.x;
        if (align == Align::Center)
            x += (area.width - w) * 0.5f;
        if (align == Align::Right)
            x += area.width - w;
        for (size_t i = 0; i < l.glyphs.size();) {
            const int run = l.glyphs[i].run;
            size_t j = i;
            float fw = 0.f;
            while (j < l.glyphs.size() && l.glyphs[j].run == run)
                fw += l.glyphs[j++].width;
            const size_t begin = l.glyphs[i].begin;
            const size_t end = l.glyphs[j - 1].end;
            Fragment f;
            f.run = run;
            f.text = runs[static_cast<size_t>(run)].text.substr(begin, end - begin);
            f.box = Rect{x, top - h, fw, h};
            out.push_back(std::move(f));
            x += fw;
            i = j;
        }
        top -= h;
    }
    return out;
}

bool Label::Fits(const std::vector<Run>& runs, const Rect& area, Align align, float fontSize,
                 bool wordWrap, float share) {
    const float w = area.width * share, h = area.height * share;
    const Rect inner{area.x + (area.width - w) * 0.5f, area.y + (area.height - h) * 0.5f, w, h};
    constexpr float kSlack = 1e-3f;
    for (const Fragment& f : LayoutRuns(runs, inner, align, fontSize, wordWrap)) {
        if (f.box.x < inner.x - kSlack || f.box.x + f.box.width > inner.x + inner.width + kSlack ||
            f.box.y < inner.y - kSlack || f.box.y + f.box.height > inner.y + inner.height + kSlack)
            return false;
    }
    return true;
}

std::vector<Label::Run> Label::FittedRuns() const {
    std::vector<Run> runs = Parse();
    const auto* rect = GetComponent<RectTransform>();
    if (!shrinkToFit || !rect)
        return runs;
    const Rect area = rect->canvasRect();
    if (Fits(runs, area, align, fontSize, wordWrap, kFitMargin))
        return runs;
    // Steps of 5 %: few layouts per label, and sizes that do not flicker as a number grows.
    std::vector<Run> scaled = runs;
    for (float share = 0.95f; share >= kSmallestFit - 1e-4f; share -= 0.05f) {
        for (size_t i = 0; i < runs.size(); ++i)
            scaled[i].size = runs[i].size * share;
        if (Fits(scaled, area, align, fontSize * share, wordWrap, kFitMargin))
            return scaled;
    }
    return scaled;
}

std::vector<Label::Fragment> Label::Layout() const {
    const auto* rect = GetComponent<RectTransform>();
    if (!rect)
        return {};
    return LayoutRuns(FittedRuns(), rect->canvasRect(), align, fontSize, wordWrap);
}

std::string Label::LinkAt(const Vec2& canvasPoint) const {
    const auto* rect = GetComponent<RectTransform>();
    if (!rect)
        return {};
    const std::vector<Run> runs = FittedRuns();
    for (const Fragment& f : LayoutRuns(runs, rect->canvasRect(), align, fontSize, wordWrap)) {
        const std::string& link = runs[static_cast<size_t>(f.run)].link;
        if (!link.empty() && f.box.Contains(canvasPoint))
            return link;
    }
    return {};
}

}  // namespace ac
