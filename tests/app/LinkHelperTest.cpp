/*
 * Checks how LinkHelper finds web addresses in a text and wraps each one in colour and link tags.
 * The small cases compare the whole resulting text, so anything changed outside an address fails
 * them too. The last test feeds in texts of about a megabyte to show that the scan copes with long
 * input and still finds the right number of addresses.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/LinkHelper.h"
#include "platform/UIWidgets.h"

namespace ac {
namespace {

// Spells out the expected markup by hand instead of calling FullLink, so a change in the helper's
// output cannot change the expectation with it. The address appears twice: as the link's
// identifier and as the visible text.
std::string Wrapped(const std::string& address) {
    return "<#0076B6><link=\"" + address + "\">" + address + "</link></color>";
}

TEST(LinkHelperTest, FullLinkColoursTheAddressAndMakesItTheLinkIdentifier) {
    EXPECT_EQ(LinkHelper::FullLink("https://example.com/p"), Wrapped("https://example.com/p"));
}

TEST(LinkHelperTest, CheckLinksWrapsEachAddressWhereItStands) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // The rows with a repeated address and with a shared beginning rule out replacing by search.
    // That would wrap the first of two equal addresses twice, or wrap the short address inside the
    // longer one and leave the tail outside the link.
    const Case cases[] = {
        {"no address is left unchanged", "Read the rules before you play.",
         "Read the rules before you play."},
        {"one address in the middle", "See https://example.com/privacy for details",
         "See " + Wrapped("https://example.com/privacy") + " for details"},
        {"a sentence's full stop is taken in", "Our terms: www.example.org/terms.",
         "Our terms: " + Wrapped("www.example.org/terms.")},
        {"letter case does not matter", "Go to HTTP://EXAMPLE.COM/A now",
         "Go to " + Wrapped("HTTP://EXAMPLE.COM/A") + " now"},
        {"a scheme without a dotted host is no address", "http://localhost or www.x",
         "http://localhost or www.x"},
        {"two addresses", "a http://a.io/x b https://b.io/y?q=1&r=2 c",
         "a " + Wrapped("http://a.io/x") + " b " + Wrapped("https://b.io/y?q=1&r=2") + " c"},
        {"an address named twice gives two links", "www.a.com and www.a.com",
         Wrapped("www.a.com") + " and " + Wrapped("www.a.com")},
        {"a longer address that begins with a shorter one keeps its tail",
         "https://a.com then https://a.com/more",
         Wrapped("https://a.com") + " then " + Wrapped("https://a.com/more")},
        {"a quote or a tag ends the address", "<b>https://a.com/x</b> \"www.b.org\"",
         "<b>" + Wrapped("https://a.com/x") + "</b> \"" + Wrapped("www.b.org") + "\""},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, since all rows fail on the same line.
        SCOPED_TRACE(c.name);
        Label label;
        label.text = c.text;
        LinkHelper::CheckLinks(label);
        EXPECT_EQ(label.text, c.expected);
    }
}

TEST(LinkHelperTest, RunningTwiceWrapsTheAddressesAgain) {
    Label label;
    label.text = "Policy: https://example.com/p";
    LinkHelper::CheckLinks(label);
    LinkHelper::CheckLinks(label);
    // The first pass leaves the address in two places, the identifier and the visible text, and
    // the quote and the tag end each match. The second pass wraps both, so the wrapped form stands
    // twice inside the outer tags.
    const std::string once = Wrapped("https://example.com/p");
    EXPECT_EQ(label.text, "Policy: <#0076B6><link=\"" + once + "\">" + once + "</link></color>");
}

TEST(LinkHelperTest, AMegabyteOfTextIsScannedWithoutACrash) {
    // Texts that make a backtracking engine recurse once per character, or retry from every
    // start: one long address, and a long run of schemes that never reaches a dotted tail.
    const size_t kSize = 1 << 20;
    // The address is 20 + 1,048,576 characters long and must come back whole, as a single match.
    std::string longAddress = "https://example.com/" + std::string(kSize, 'a');
    EXPECT_EQ(LinkHelper::FindAddresses(longAddress).size(), 1u);
    EXPECT_EQ(LinkHelper::CheckLinks(longAddress), Wrapped(longAddress));

    std::string schemes;
    // Each scheme has 7 characters, so the loop stops at 149,797 copies, or 1,048,579 characters,
    // with no dotted host among them.
    while (schemes.size() < kSize)
        schemes += "http://";
    EXPECT_TRUE(LinkHelper::FindAddresses(schemes).empty());

    std::string many;
    while (many.size() < kSize)
        many += "see www.a.com ";
    // The repeated piece is 14 characters long and holds one address, so the division is exact:
    // 1,048,586 / 14 gives 74,899 matches.
    EXPECT_EQ(LinkHelper::FindAddresses(many).size(), many.size() / 14);
}

}  // namespace
}  // namespace ac
