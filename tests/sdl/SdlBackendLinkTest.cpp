// How the window build hands links to the desktop.
#include <gtest/gtest.h>

#include "platform/sdl/SdlBackend.h"
#include "services/StoreSettings.h"

namespace ac {
namespace {

TEST(SdlBackendLink, AMarketLinkOpensItsWebFormOnTheDesktop) {
    const StoreSettings shipped = StoreSettings::Load(StoreSettings::DefaultPath());
    // With an empty base the expected links below would lose their prefix, so the test stops here.
    ASSERT_FALSE(shipped.marketWebBase.empty());
    const std::string base = shipped.marketWebBase;
    struct Case {
        const char* link;
        std::string desktop;
    };
    // The scheme is matched in either case and only at the start of the link. What follows it is
    // appended to the base unchanged, so the base has to bring its own closing separator.
    const Case cases[] = {
        {"market://details?id=com.vantorel", base + "details?id=com.vantorel"},
        {"MARKET://details?id=x", base + "details?id=x"},
        {"https://example.com/a", "https://example.com/a"},
        {"http://market://x", "http://market://x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(SdlBackend::DesktopLink(c.link, base), c.desktop);
    }
    EXPECT_EQ(SdlBackend::DesktopLink("market://details?id=x", ""), "market://details?id=x")
        << "without a web base a market link is handed on as it is";
    // Pins the shipped settings to the same link as the first case.
    EXPECT_EQ(shipped.storePage, "market://details?id=com.vantorel");
}

}  // namespace
}  // namespace ac
