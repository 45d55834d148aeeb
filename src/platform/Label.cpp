/*
 * Turns a label's text into a list of styled runs, the pieces that layout works from. Label::Parse
 * builds a parser seeded with the label's color, size and size unit, then walks the text once,
 * with or without tags. Tags change the parser's current style, held in a color stack, a size
 * stack, a bold depth and one link, and each appended character either extends the last run or
 * starts a new one when the style differs. PlainText goes through the same parse, so it drops
 * exactly the tags that were applied.
 */
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "platform/UIWidgets.h"

namespace ac {

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter: tolower is undefined for negative values, which a plain char holding a
        // UTF-8 byte can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string_view Unquote(std::string_view v) {
    // The size check keeps a lone quote from counting as both its opening and closing mark.
    // Mismatched quotes stay in the value.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

std::optional<Color> ParseColorValue(std::string_view v) {
    v = Unquote(v);
    // Hex is tried before the names, and both see the value without its quotes.
    if (auto hex = Color::FromHex(v))
        return hex;
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNamed[] = {
        {"red", Color::FromBytes(255, 0, 0)},      {"green", Color::FromBytes(0, 255, 0)},
        {"blue", Color::FromBytes(0, 0, 255)},     {"white", Color::FromBytes(255, 255, 255)},
        {"black", Color::FromBytes(0, 0, 0)},      {"yellow", Color::FromBytes(255, 255, 0)},
        {"orange", Color::FromBytes(255, 128, 0)},
    };
    for (const Named& n : kNamed) {
        if (EqualsIgnoreCase(v, n.name))
            return n.color;
    }
    return std::nullopt;
}

std::optional<float> ParseNumber(std::string_view v) {
    float out = 0.f;
    auto [end, err] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The whole value must be a number, so "12px" is refused. from_chars also accepts "inf" and
    // "nan", hence the finite check.
    if (err != std::errc{} || end != v.data() + v.size() || !std::isfinite(out)) {
        return std::nullopt;
    }
    return out;
}

// Finds the '>' that closes the tag opened at text[open], skipping quoted values so that a link
// id may hold any character.
size_t FindTagEnd(std::string_view text, size_t open) {
    // The quote character that opened the current value, or 0 outside quotes. Only the same
    // character closes it, so "it's" in double quotes stays whole.
    char quote = 0;
    for (size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        } else if (c == '<' || c == '\n') {
            // Giving up here keeps a stray '<' from swallowing a later tag: in "1 < 2 <b>x" the
            // first '<' is shown and <b> still applies.
            return std::string_view::npos;
        }
    }
    return std::string_view::npos;
}

class RichTextParser {
public:
    RichTextParser(const Label& label)
        : baseColor_(label.color), baseSize_(label.fontSize), sizeTagUnit_(label.sizeTagUnit) {}

    std::vector<Label::Run> Plain(std::string_view text) {
        for (char c : text) {
            if (c == '\n') {
                LineBreak();
            } else {
                AppendChar(c);
            }
        }
        // Moves the runs out, so a parser serves for one text only.
        return std::move(runs_);
    }

    std::vector<Label::Run> Rich(std::string_view text) {
        size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '\n') {
                LineBreak();
                ++i;
                continue;
            }
            if (c == '<') {
                const size_t end = FindTagEnd(text, i);
                // When the tag is not applied, only its '<' is appended and the scan resumes at
                // the next character, so the rest of it appears as ordinary text.
                if (end != std::string_view::npos && ApplyTag(text.substr(i + 1, end - i - 1))) {
                    i = end + 1;
                    continue;
                }
            }
            AppendChar(c);
            ++i;
        }
        return std::move(runs_);
    }

private:
    Color color() const { return colors_.empty() ? baseColor_ : colors_.back(); }
    float size() const { return sizes_.empty() ? baseSize_ : sizes_.back(); }

    Label::Run Styled() const {
        Label::Run r;
        r.color = color();
        r.size = size();
        r.bold = bold_ > 0;
        r.link = link_;
        return r;
    }

    void AppendChar(char c) {
        if (!runs_.empty()) {
            Label::Run& last = runs_.back();
            // A run that holds a sprite or ends in a break takes no more text, even when the style
            // matches.
            if (last.sprite < 0 && !last.lineBreak && last.color == color() &&
                last.size == size() && last.bold == (bold_ > 0) && last.link == link_) {
                last.text.push_back(c);
                return;
            }
        }
        Label::Run r = Styled();
        r.text.push_back(c);
        runs_.push_back(std::move(r));
    }

    void LineBreak() {
        // A break marks the run it follows. "a\n\nb" gives "a" with a break, an empty run with a
        // break, then "b".
        if (!runs_.empty() && !runs_.back().lineBreak) {
            runs_.back().lineBreak = true;
            return;
        }
        // An empty line still has a height: keep a run for it.
        Label::Run r = Styled();
        r.lineBreak = true;
        runs_.push_back(std::move(r));
    }

    // Applies a known tag and returns true; returns false for anything else, which is then shown.
    bool ApplyTag(std::string_view tag) {
        // Splits at the first '=' only, so a value such as a link id may contain more of them.
        const size_t eq = tag.find('=');
        const std::string_view name = tag.substr(0, eq);
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
        const bool hasValue = eq != std::string_view::npos;

        if (!hasValue)
            return ApplyBareTag(name);
        if (EqualsIgnoreCase(name, "color")) {
            auto c = ParseColorValue(value);
            if (!c)
                return false;
            colors_.push_back(*c);
            return true;
        }
        if (EqualsIgnoreCase(name, "size"))
            return ApplySize(Unquote(value));
        if (EqualsIgnoreCase(name, "sprite"))
            return ApplySprite(Unquote(value));
        if (EqualsIgnoreCase(name, "link")) {
            // Links do not nest: a new one replaces the current one, and a single closing tag
            // leaves none.
            link_ = std::string(Unquote(value));
            return true;
        }
        return false;
    }

    // Closing tags with nothing open are still accepted, so they vanish from the shown text and
    // change nothing.
    bool ApplyBareTag(std::string_view name) {
        if (EqualsIgnoreCase(name, "b")) {
            ++bold_;
        } else if (EqualsIgnoreCase(name, "/b")) {
            if (bold_ > 0)
                --bold_;
        } else if (EqualsIgnoreCase(name, "br") || EqualsIgnoreCase(name, "br/")) {
            LineBreak();
        } else if (EqualsIgnoreCase(name, "/color")) {
            Pop(colors_);
        } else if (EqualsIgnoreCase(name, "/size")) {
            Pop(sizes_);
        } else if (EqualsIgnoreCase(name, "/link")) {
            link_.clear();
        } else if (auto hex = Color::FromHex(name)) {
            // The short form, with the hex color itself as the tag, pushes on the same stack as
            // color=, so /color undoes it too.
            colors_.push_back(*hex);
        } else {
            return false;
        }
        return true;
    }

    bool ApplySize(std::string_view v) {
        const bool percent = !v.empty() && v.back() == '%';
        if (percent)
            v.remove_suffix(1);
        auto n = ParseNumber(v);
        if (!n || *n <= 0.f)
            return false;
        // A percentage applies to the size in force, so nested ones multiply: from 40, two 50%
        // tags give 20, then 10. A plain number is scaled by the label's unit instead.
        sizes_.push_back(percent ? size() * *n / 100.f : *n * sizeTagUnit_);
        return true;
    }

    bool ApplySprite(std::string_view v) {
        int index = -1;
        auto [end, err] = std::from_chars(v.data(), v.data() + v.size(), index);
        // Negative indexes are refused because a run's sprite below zero means it has none.
        if (err != std::errc{} || end != v.data() + v.size() || index < 0)
            return false;
        Label::Run r = Styled();
        r.sprite = index;
        runs_.push_back(std::move(r));
        return true;
    }

    template <class T>
    static void Pop(std::vector<T>& stack) {
        if (!stack.empty())
            stack.pop_back();
    }

    Color baseColor_;
    float baseSize_;
    float sizeTagUnit_;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    // A depth rather than a flag, so an inner /b leaves text bold until the outer one closes.
    int bold_ = 0;
    std::string link_;
    std::vector<Label::Run> runs_;
};

}  // namespace

std::vector<Label::Run> Label::Parse() const {
    RichTextParser parser(*this);
    return richText ? parser.Rich(text) : parser.Plain(text);
}

std::string Label::PlainText() const {
    std::string out;
    out.reserve(text.size());
    for (const Run& r : Parse()) {
        // A sprite counts as one space, which keeps the words on either side apart.
        out += r.sprite >= 0 ? std::string(" ") : r.text;
        if (r.lineBreak)
            out.push_back('\n');
    }
    return out;
}

}  // namespace ac
