#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/MemoryPrefStore.h"
#include "platform/UIWidgets.h"
#include "platform/headless/HeadlessBackend.h"

namespace ac {
namespace {

std::string Hex(const Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(v * 255.f)); };
    char buf[16];
    if (byte(c.a) == 255) {
        std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    } else {
        std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b),
                      byte(c.a));
    }
    return buf;
}

// One line per run: the text in quotes (or the sprite), then what differs from the label's own
// style: c=colour, s=size, b(old), l=link, and / when the run ends its line.
std::string Describe(const std::vector<Label::Run>& runs, const Label& label) {
    std::string out;
    for (const Label::Run& r : runs) {
        if (!out.empty())
            out += " | ";
        out += r.sprite >= 0 ? "sprite" + std::to_string(r.sprite) : "\"" + r.text + "\"";
        if (!(r.color == label.color))
            out += " c=" + Hex(r.color);
        if (r.size != label.fontSize)
            out += " s=" + std::to_string(static_cast<int>(r.size));
        if (r.bold)
            out += " b";
        if (!r.link.empty())
            out += " l=" + r.link;
        if (r.lineBreak)
            out += " /";
    }
    return out;
}

class RichTextTest : public ::testing::Test {
protected:
    Label& MakeLabel() {
        Label& l = engine.CreateObject("label").AddComponent<Label>();
        l.fontSize = 60.f;
        return l;
    }
    MemoryPrefStore prefs;
    HeadlessBackend backend;
    Engine engine{EngineServices{&prefs, &backend, nullptr, 1}};
};

TEST_F(RichTextTest, TagsBecomeStyledRuns) {
    struct Case {
        const char* text;
        const char* runs;
        const char* plain;
    };
    const Case cases[] = {
        {"plain words", R"("plain words")", "plain words"},
        {"", "", ""},
        {"1.23K<sprite=0>", R"("1.23K" | sprite0)", "1.23K "},
        {"+5 <sprite=0> more", R"("+5 " | sprite0 | " more")", "+5   more"},
        {"<color=red>hot</color> cold", R"("hot" c=FF0000 | " cold")", "hot cold"},
        {"<color=green>g<color=blue>b</color>g</color>w",
         R"("g" c=00FF00 | "b" c=0000FF | "g" c=00FF00 | "w")", "gbgw"},
        {"<color=yellow>y</color><color=orange>o</color><color=black>k</color>",
         R"("y" c=FFFF00 | "o" c=FF8000 | "k" c=000000)", "yok"},
        {"<color=white>w", R"("w")", "w"},
        {"<color=#0076B6>x", R"("x" c=0076B6)", "x"},
        {"<#0076B6>x</color>y", R"("x" c=0076B6 | "y")", "xy"},
        {"<color=#f00>3</color>", R"("3" c=FF0000)", "3"},
        {"<color=#00FF0080>half", R"("half" c=00FF0080)", "half"},
        {"<COLOR=RED>loud</Color>", R"("loud" c=FF0000)", "loud"},
        {R"(<color="red">q)", R"("q" c=FF0000)", "q"},
        {"<size=8>AntEater</size>\nwill", R"("AntEater" s=8 / | "will")", "AntEater\nwill"},
        {"<size=50%>half</size>", R"("half" s=30)", "half"},
        {"<size=8><size=200%>x</size>y</size>z", R"("x" s=16 | "y" s=8 | "z")", "xyz"},
        {"<b>bold</b> thin", R"("bold" b | " thin")", "bold thin"},
        {"a<br>b", R"("a" / | "b")", "a\nb"},
        {"a\n\nb", R"("a" / | "" / | "b")", "a\n\nb"},
        {R"(see <link="id1">here</link>.)", R"("see " | "here" l=id1 | ".")", "see here."},
        {"<link=bare>x</link>", R"("x" l=bare)", "x"},
        {R"(<link="a>b">x</link>)", R"("x" l=a>b)", "x"},
        {R"(<#0076B6><link="https://a.io/p">https://a.io/p</link></color>)",
         R"("https://a.io/p" c=0076B6 l=https://a.io/p)", "https://a.io/p"},
        // What is not understood is shown as it stands.
        {"<i>it</i>", R"("<i>it</i>")", "<i>it</i>"},
        {"<color=purple>x", R"("<color=purple>x")", "<color=purple>x"},
        {"<#12345>x", R"("<#12345>x")", "<#12345>x"},
        {"<size=big>x", R"("<size=big>x")", "<size=big>x"},
        {"<size=0>x", R"("<size=0>x")", "<size=0>x"},
        {"<sprite=-1>", R"("<sprite=-1>")", "<sprite=-1>"},
        {"<sprite=a>", R"("<sprite=a>")", "<sprite=a>"},
        {"a < b", R"("a < b")", "a < b"},
        {"a <<b>c", R"("a <" | "c" b)", "a <c"},
        {"<b", R"("<b")", "<b"},
        {"<b\n>x", R"("<b" / | ">x")", "<b\n>x"},
        // Closing tags with nothing open change nothing.
        {"</color></size></b></link>stray", R"("stray")", "stray"},
    };
    Label& label = MakeLabel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label.text = c.text;
        EXPECT_EQ(Describe(label.Parse(), label), c.runs);
        EXPECT_EQ(label.PlainText(), c.plain);
    }
}

TEST_F(RichTextTest, TheAntEaterWarningReadsAsWritten) {
    Label& label = MakeLabel();
    label.fontSize = 10.f;
    label.color = Color::black();
    label.text = "<size=8>AntEater</size>\nwill eat<color=red> 12 </color>ants!\nuse trap!";
    EXPECT_EQ(Describe(label.Parse(), label),
              R"("AntEater" s=8 / | "will eat" | " 12 " c=FF0000 | "ants!" / | "use trap!")");
    EXPECT_EQ(label.PlainText(), "AntEater\nwill eat 12 ants!\nuse trap!");
}

TEST_F(RichTextTest, ASizeTagUnitScalesNumberedSizesButNotShares) {
    Label& label = MakeLabel();
    label.fontSize = 48.f;
    label.sizeTagUnit = 8.f;
    label.text = "<size=8>AntEater</size>\nwill <size=50%>x</size><size=7>3</size>";
    EXPECT_EQ(Describe(label.Parse(), label),
              R"("AntEater" s=64 / | "will " | "x" s=24 | "3" s=56)");
}

TEST_F(RichTextTest, WithoutRichTextTagsAreText) {
    Label& label = MakeLabel();
    label.richText = false;
    label.text = "<b>x</b>\ny";
    EXPECT_EQ(Describe(label.Parse(), label), R"("<b>x</b>" / | "y")");
    EXPECT_EQ(label.PlainText(), "<b>x</b>\ny");
}

// Layout: 100-unit text, so a character is 55 wide and a line 120 high. The label's rectangle is
// 1000 x 400 at the canvas centre: x 220..1220, y 1080..1480; one line spans y 1220..1340.
class RichTextLayoutTest : public RichTextTest {
protected:
    Label& MakePlacedLabel(const std::string& text, Label::Align align, float width = 1000.f) {
        GameObject& g = engine.CreateObject("label");
        g.AddComponent<RectTransform>().sizeDelta = {width, 400.f};
        Label& l = g.AddComponent<Label>();
        l.fontSize = 100.f;
        l.align = align;
        l.text = text;
        return l;
    }
};

TEST_F(RichTextLayoutTest, LinkAtFindsTheLinkUnderThePoint) {
    const std::string text = R"(go <link="id1">here</link> now)";  // 11 characters, 605 wide
    struct Case {
        Label::Align align;
        Vec2 point;
        const char* expected;
    };
    // Left: "here" spans x 385..605. Centred: the line starts at 417.5, "here" spans 582.5..802.5.
    // Right: the line starts at 615, "here" spans 780..1000.
    const Case cases[] = {
        {Label::Align::Left, {400.f, 1280.f}, "id1"},
        {Label::Align::Left, {600.f, 1230.f}, "id1"},
        {Label::Align::Left, {300.f, 1280.f}, ""},
        {Label::Align::Left, {700.f, 1280.f}, ""},
        {Label::Align::Left, {400.f, 1400.f}, ""},
        {Label::Align::Left, {400.f, 1200.f}, ""},
        {Label::Align::Center, {700.f, 1280.f}, "id1"},
        {Label::Align::Center, {500.f, 1280.f}, ""},
        {Label::Align::Right, {900.f, 1280.f}, "id1"},
        {Label::Align::Right, {700.f, 1280.f}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.align) << " at " << c.point.x << "," << c.point.y);
        Label& label = MakePlacedLabel(text, c.align);
        EXPECT_EQ(label.LinkAt(c.point), c.expected);
    }
}

TEST_F(RichTextLayoutTest, LinesStackDownwardsAndSpritesTakeASquare) {
    // Two lines of 120 centred on y 1280: the first spans 1280..1400, the second 1160..1280.
    Label& two =
        MakePlacedLabel("<link=\"a\">first</link>\n<link=\"b\">second</link>", Label::Align::Left);
    EXPECT_EQ(two.LinkAt({250.f, 1350.f}), "a");
    EXPECT_EQ(two.LinkAt({250.f, 1200.f}), "b");
    EXPECT_EQ(two.LinkAt({520.f, 1350.f}), "") << "\"first\" ends at 495";
    EXPECT_EQ(two.LinkAt({520.f, 1200.f}), "b") << "\"second\" ends at 550";

    // The coin is 100 wide, so the link starts at 320.
    Label& coin = MakePlacedLabel("<sprite=0><link=\"x\">y</link>", Label::Align::Left);
    EXPECT_EQ(coin.LinkAt({310.f, 1280.f}), "");
    EXPECT_EQ(coin.LinkAt({330.f, 1280.f}), "x");
}

TEST_F(RichTextLayoutTest, LongLinesWrapAtBlanks) {
    // 600 wide (x 420..1020) holds ten characters: "aaaa bbbb" stays, "cccc" goes down a line.
    const std::string text = R"(aaaa bbbb <link="L">cccc</link>)";
    Label& wrapped = MakePlacedLabel(text, Label::Align::Left, 600.f);
    const auto fragments = wrapped.Layout();
    ASSERT_EQ(fragments.size(), 2u);
    EXPECT_EQ(fragments[0].text, "aaaa bbbb");
    EXPECT_FLOAT_EQ(fragments[0].box.width, 495.f) << "the blank at the break takes no room";
    EXPECT_EQ(fragments[1].text, "cccc");
    EXPECT_FLOAT_EQ(fragments[1].box.x, 420.f);
    EXPECT_EQ(wrapped.LinkAt({430.f, 1200.f}), "L");

    Label& single = MakePlacedLabel(text, Label::Align::Left, 600.f);
    single.wordWrap = false;
    EXPECT_EQ(single.LinkAt({430.f, 1200.f}), "");
    EXPECT_EQ(single.LinkAt({420.f + 10 * 55.f + 5.f, 1280.f}), "L");
}

TEST_F(RichTextLayoutTest, AWrappingParagraphBreaksIntoLinesOfNearEqualWidth) {
    // 55 units a character. Each paragraph keeps the number of lines that filling each line to
    // the width would give, at the narrowest width that needs no more.
    struct Case {
        const char* text;
        float width;
        const char* lines;  // the lines as laid out, top to bottom
    } cases[] = {
        // Filled, "trap" would stand alone under 28 characters.
        {"If you don't use or get free trap", 1600.f, "If you don't use|or get free trap"},
        // Filled: "one two three four" and "five six".
        {"one two three four five six", 1000.f, "one two three|four five six"},
        {"one two three four five six\nseven", 1000.f, "one two three|four five six|seven"},
        // Filled: four, four and one; balanced the three lines take three each.
        {"aa bb cc dd ee ff gg hh ii", 700.f, "aa bb cc|dd ee ff|gg hh ii"},
        // What fits on one line, or cannot be balanced further, stays as it is.
        {"short words", 1000.f, "short words"},
        {"aaaa bbbb cccc", 600.f, "aaaa bbbb|cccc"},
        {"abcdefghijklmnop qr", 300.f, "abcdefghijklmnop|qr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label& label = MakePlacedLabel(c.text, Label::Align::Center, c.width);
        std::string lines;
        float widest = 0.f;
        for (const Label::Fragment& f : label.Layout()) {
            lines += (lines.empty() ? "" : "|") + f.text;
            widest = std::max(widest, f.box.width);
        }
        EXPECT_EQ(lines, c.lines);
        if (std::string(c.text).find("abcdefghijklmnop") == std::string::npos) {
            EXPECT_LE(widest, c.width) << "every line still fits the label";
        }
    }
}

TEST_F(RichTextLayoutTest, AWordLongerThanTheLineStaysWhole) {
    Label& label = MakePlacedLabel("abcdefghijklmnop qr", Label::Align::Left, 300.f);
    const auto fragments = label.Layout();
    ASSERT_EQ(fragments.size(), 2u);
    EXPECT_EQ(fragments[0].text, "abcdefghijklmnop");
    EXPECT_EQ(fragments[1].text, "qr");
}

TEST_F(RichTextLayoutTest, WithoutARectangleThereIsNoLink) {
    Label& label = engine.CreateObject("bare").AddComponent<Label>();
    label.text = R"(<link="x">everywhere</link>)";
    EXPECT_TRUE(label.Layout().empty());
    EXPECT_EQ(label.LinkAt({720.f, 1280.f}), "");
}

}  // namespace
}  // namespace ac

namespace ac {
namespace {

TEST_F(RichTextLayoutTest, ShrinkToFitMakesAWideTextSmallerUntilItFits) {
    // 600 wide holds ten characters of size 100 (55 each); with the margin a little less.
    struct Case {
        const char* text;
        bool shrink;
        bool wrap;
        bool smaller;
    } cases[] = {
        {"1000.00bq", true, false, true},        // 495 wide: over the margin, made smaller
        {"12", true, false, false},              // fits as it is
        {"1000.00bq", false, false, false},      // not asked to shrink
        {"aaaaaaaaaaaaaaaa", true, true, true},  // one long word wraps nowhere
    };
    for (const Case& c : cases) {
        Label& label = MakePlacedLabel(c.text, Label::Align::Center, 500.f);
        label.shrinkToFit = c.shrink;
        label.wordWrap = c.wrap;
        const auto runs = label.FittedRuns();
        ASSERT_FALSE(runs.empty()) << c.text;
        EXPECT_EQ(runs.front().size < 100.f, c.smaller) << c.text;
        const Rect area = label.GetComponent<RectTransform>()->canvasRect();
        if (c.shrink) {
            EXPECT_TRUE(Label::Fits(runs, area, label.align, label.fontSize, label.wordWrap))
                << c.text;
            for (const auto& f : label.Layout())
                EXPECT_LE(f.box.x + f.box.width, area.x + area.width + 1e-3f) << c.text;
        }
    }
}

}  // namespace
}  // namespace ac
