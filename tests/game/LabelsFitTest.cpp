// Every label of the HUD and the popups keeps its text inside its box when the numbers in it are
// as wide as the game can write them, measured by the layout the renderer draws.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "economy/Converter.h"
#include "platform/RectTransform.h"
#include "platform/UIWidgets.h"
#include "support/GameHarness.h"

namespace ac {
namespace {

// The widest number the converter writes: four digits before the point (999 999 rounds up to
// "1000.00K"), two after and the longest suffix.
std::string WidestNumber() {
    std::string suffix;
    for (std::string_view s : Converter::Suffixes()) {
        if (s.size() > suffix.size())
            suffix = std::string(s);
    }
    return "1000.00" + suffix;
}

TEST(LabelsFitTest, EveryLabelWithANumberFitsItsBoxAtTheWidestNumber) {
    GameHarness h;
    const std::regex number(R"([0-9][0-9.,]*[A-Za-z]{0,2})");
    const std::string widest = WidestNumber();
    int checked = 0;
    for (GameObject* g : h.engine().objects()) {
        if (!g)
            continue;
        auto* label = g->GetComponent<Label>();
        const auto* rect = g->GetComponent<RectTransform>();
        if (!label || !rect || label->text.empty())
            continue;
        const std::string shown = label->text;
        // Tags stay as they are: only the text between them is widened.
        std::string widened;
        size_t at = 0;
        while (at < shown.size()) {
            const size_t open = shown.find('<', at);
            const std::string plain = shown.substr(at, open - at);
            widened += std::regex_replace(plain, number, widest);
            if (open == std::string::npos)
                break;
            const size_t close = shown.find('>', open);
            widened += shown.substr(
                open, close == std::string::npos ? std::string::npos : close - open + 1);
            at = close == std::string::npos ? shown.size() : close + 1;
        }
        if (widened == shown)
            continue;
        ++checked;
        label->text = widened;
        EXPECT_TRUE(label->shrinkToFit) << g->name() << " does not shrink to fit";
        EXPECT_TRUE(Label::Fits(label->FittedRuns(), rect->canvasRect(), label->align,
                                label->fontSize, label->wordWrap))
            << g->name() << ": \"" << widened << "\" leaves its " << rect->canvasRect().width
            << " x " << rect->canvasRect().height << " box";
        label->text = shown;
    }
    // The gold counter, the four buttons' levels and prices and the counters at least.
    EXPECT_GE(checked, 9);
}

}  // namespace
}  // namespace ac
