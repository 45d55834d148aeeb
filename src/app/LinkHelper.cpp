#include "app/LinkHelper.h"

#include <re2/re2.h>

#include "platform/UIWidgets.h"

namespace ac {

namespace {

RE2::Options PatternOptions() {
    RE2::Options options;
    options.set_case_sensitive(false);
    options.set_dot_nl(true);
    options.set_log_errors(false);
    return options;
}

const RE2& AddressPattern() {
    static const RE2 pattern(
        re2::StringPiece(LinkHelper::kAddressPattern.data(), LinkHelper::kAddressPattern.size()),
        PatternOptions());
    return pattern;
}

// Calls fn(start, length) for every match of the pattern, left to right, without overlaps.
template <class Fn>
void ForEachMatch(std::string_view text, Fn&& fn) {
    const RE2& pattern = AddressPattern();
    re2::StringPiece input(text.data(), text.size());
    re2::StringPiece match;
    size_t from = 0;
    while (from <= text.size() &&
           pattern.Match(input, from, text.size(), RE2::UNANCHORED, &match, 1)) {
        const size_t start = static_cast<size_t>(match.data() - text.data());
        fn(start, match.size());
        // The pattern never matches an empty text, so the search always moves on.
        from = start + match.size();
    }
}

void Replace(std::string& text, std::string_view what, std::string_view with) {
    const size_t at = text.find(what);
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
}

}  // namespace

std::string LinkHelper::FullLink(std::string_view link) {
    std::string markup(kLinkFormat);
    Replace(markup, "{0}", link);
    Replace(markup, "{1}", link);
    return markup;
}

std::vector<std::string> LinkHelper::FindAddresses(std::string_view text) {
    std::vector<std::string> found;
    ForEachMatch(
        text, [&](size_t start, size_t length) { found.emplace_back(text.substr(start, length)); });
    return found;
}

std::string LinkHelper::CheckLinks(std::string_view text) {
    // Each address is wrapped where it was found. Replacing every occurrence of each found
    // address in turn would wrap an address named twice twice over, inside its own markup, and
    // would cut a longer address that begins with a shorter one.
    std::string out;
    size_t copied = 0;
    ForEachMatch(text, [&](size_t start, size_t length) {
        out.append(text.substr(copied, start - copied));
        out += FullLink(text.substr(start, length));
        copied = start + length;
    });
    if (copied == 0)
        return std::string(text);
    out.append(text.substr(copied));
    return out;
}

void LinkHelper::CheckLinks(Label& linkText) {
    linkText.text = CheckLinks(linkText.text);
}

}  // namespace ac
