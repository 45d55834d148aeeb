// The kept layouts of labels: whatever a label changes, the layout drawn is the one the label
// has now, and one kept layout serves each label.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/MemoryPrefStore.h"
#include "platform/RectTransform.h"
#include "platform/UIWidgets.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/LabelLayoutCache.h"
#include "platform/sdl/SdlOffscreen.h"
#include "platform/sdl/TextCache.h"

namespace ac {
namespace {

class LabelLayoutCacheTest : public ::testing::Test {
protected:
    Label& MakeLabel() {
        GameObject& g = engine_.CreateObject("Label");
        RectTransform& r = g.AddComponent<RectTransform>();
        r.sizeDelta = {400.f, 200.f};
        Label& label = g.AddComponent<Label>();
        // The colour and sprite tags split the text into several runs, so the layout has more than
        // one piece to compare.
        label.text = "Gold <color=red>120</color><sprite=0> a day";
        label.fontSize = 50.f;
        return label;
    }
    // The layout the label has now, made from scratch.
    static std::vector<std::string> Fresh(const Label& label, const Rect& area) {
        // Reads the label's present fields and goes round the cache, which makes it the measure
        // for what the cache returns.
        const std::vector<Label::Run> runs = label.FittedRuns();
        return Describe(runs,
                        Label::LayoutRuns(runs, area, label.align, label.fontSize, label.wordWrap));
    }
    // Turns a layout into strings that can be compared and printed on failure. Of the colour only
    // red is written, and the box's height is left out, so a change that showed in those alone
    // would pass for no change.
    static std::vector<std::string> Describe(const std::vector<Label::Run>& runs,
                                             const std::vector<Label::Fragment>& fragments) {
        std::vector<std::string> out;
        for (const Label::Fragment& f : fragments) {
            // A fragment names its run by index, so the runs must be the very list the fragments
            // were laid out from.
            const Label::Run& run = runs[static_cast<size_t>(f.run)];
            out.push_back(f.text + "|" + std::to_string(f.box.x) + "," + std::to_string(f.box.y) +
                          "," + std::to_string(f.box.width) + "|" + std::to_string(run.size) + "|" +
                          std::to_string(run.color.r) + (run.bold ? "b" : ""));
        }
        return out;
    }

    // The order of these members matters: the engine takes pointers to the two above it, the text
    // cache uses the target's renderer, and the layout cache uses the text cache. Each is built
    // after what it needs and destroyed before it.
    MemoryPrefStore prefs_;
    HeadlessBackend backend_;
    Engine engine_{EngineServices{&prefs_, &backend_, nullptr, 1}};
    SdlOffscreen target_{64, 64};
    TextCache text_{target_.renderer()};
    LabelLayoutCache cache_{text_};
};

TEST_F(LabelLayoutCacheTest, EveryChangeOfALabelGivesItsNewLayout) {
    Label& label = MakeLabel();
    // The changes capture this by reference, so the last one alters the area handed to the cache.
    Rect area{100.f, 100.f, 400.f, 200.f};
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // One label goes through all changes and none is undone. Some rest on earlier ones: the size
    // tag unit can only show once the text holds a size tag. The step from 121 to 122 keeps the
    // text's length, so comparing lengths would miss it.
    const std::vector<Change> changes = {
        {"text", [&] { label.text = "Gold <b>121</b> a day"; }},
        {"same length", [&] { label.text = "Gold <b>122</b> a day"; }},
        {"colour", [&] { label.color = Color(0.2f, 0.9f, 0.3f); }},
        {"font size", [&] { label.fontSize = 80.f; }},
        {"alignment", [&] { label.align = Label::Align::Right; }},
        {"wrapping", [&] { label.wordWrap = false; }},
        {"shrinking", [&] { label.shrinkToFit = true; }},
        {"rich text off", [&] { label.richText = false; }},
        {"text with a size tag",
         [&] {
             // The change before switched tags off; they must be read again for this size tag to
             // count.
             label.richText = true;
             label.text = "<size=20>big</size> small";
         }},
        {"size tag unit", [&] { label.sizeTagUnit = 3.f; }},
        {"rectangle",
         [&] {
             area = Rect{50.f, 300.f, 180.f, 90.f};
         }},
    };
    float scale = 0.375f;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> before = Fresh(label, area);
        // This asks for the layout before the change, so that the cache holds one that is out of
        // date when it is asked again. The reference is read before that second call.
        const LabelLayoutCache::Layout& kept = cache_.Of(label, area, scale);
        EXPECT_EQ(Describe(kept.runs, kept.fragments), before);
        c.apply();
        const std::vector<std::string> after = Fresh(label, area);
        // If the change left the description as it was, a stale layout would pass the next check
        // too.
        ASSERT_NE(after, before) << "the change shows in the layout";
        const LabelLayoutCache::Layout& again = cache_.Of(label, area, scale);
        EXPECT_EQ(Describe(again.runs, again.fragments), after);
        // Widths and pixel sizes run parallel to the fragments, one of each per fragment.
        ASSERT_EQ(again.widths.size(), again.fragments.size());
        ASSERT_EQ(again.pixels.size(), again.fragments.size());
    }
    // Eleven changes with two requests each, and still one entry, as a new layout takes the place
    // of the label's old one.
    EXPECT_EQ(cache_.keptCount(), 1u);
}

TEST_F(LabelLayoutCacheTest, WidthsFollowTheOutputScaleAndForgottenLabelsAreDropped) {
    if (TextCache::FindFont(false).empty())
        GTEST_SKIP() << "DejaVu Sans is not installed";
    Label& label = MakeLabel();
    label.text = "WWWW";
    const Rect area{0.f, 0.f, 400.f, 200.f};
    // The font size of 50 gives 12.5 pixels at 0.25, expected as 13, and 25 at 0.5. Going back to
    // 0.25 shows that a smaller scale is noticed as well as a larger one.
    for (const float scale : {0.25f, 0.5f, 0.25f}) {
        SCOPED_TRACE(scale);
        const LabelLayoutCache::Layout& l = cache_.Of(label, area, scale);
        EXPECT_EQ(l.pixels.at(0), scale == 0.25f ? 13 : 25) << "50 canvas units at this scale";
        EXPECT_EQ(l.widths.at(0), static_cast<float>(text_.Width("WWWW", l.pixels[0], false)))
            << "measured again at the new scale";
    }
    // No layout is asked for in these 200 frames. The test doesn't fix when a label is dropped,
    // only that it is gone by then.
    for (int frame = 0; frame < 200; ++frame)
        cache_.EndFrame();
    EXPECT_EQ(cache_.keptCount(), 0u) << "a label not drawn for a while is forgotten";
}

}  // namespace
}  // namespace ac
