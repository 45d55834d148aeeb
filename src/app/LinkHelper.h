#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ac {

class Label;

// Turns the web addresses in a rich-text label into tappable links, coloured blue. Static
// helpers, no state. Pair the label with a LinkClickable so that a tap opens the address.
//
// Any label's addresses become tappable so:
//   LinkHelper::CheckLinks(label);   // "see https://a.org/p" -> "see <#0076B6><link=..."
//   label.raycastTarget = true;      // the label takes taps
//   label.gameObject().AddComponent<LinkClickable>();
//
// The address pattern runs on RE2, whose matching takes linear time and no recursion, so a label
// of any length can be scanned.
class LinkHelper {
public:
    // What counts as an address, matched without regard to letter case: a scheme "http://" or
    // "https://" or the prefix "www.", host characters (letters, digits and the signs from "." to
    // ":"), then a full stop and two or more characters of the address's tail.
    static constexpr std::string_view kAddressPattern =
        R"(((http://|https://|www\.)([A-Z0-9.-:]{1,})\.[0-9A-Z?;~&#=\-_\./]{2,}))";
    // {0} is the link's identifier, {1} its visible text.
    static constexpr std::string_view kLinkFormat = "<#0076B6><link=\"{0}\">{1}</link></color>";

    // Rewrites the label's text in place: every address becomes its link markup. Text that is
    // already markup is not protected, so a second call wraps the addresses again.
    static void CheckLinks(Label& linkText);
    // The same rewrite on plain text.
    static std::string CheckLinks(std::string_view text);
    // The link markup of one address: the address is both the identifier and the visible text.
    static std::string FullLink(std::string_view link);
    // The addresses in the text, in order of position.
    [[nodiscard]] static std::vector<std::string> FindAddresses(std::string_view text);
};

}  // namespace ac
