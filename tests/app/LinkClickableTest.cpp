/*
 * Checks that a tap on a link in the consent text hands that link's address to the device, and
 * that a tap elsewhere in the text opens nothing. Each test calls ShowPanel first, because it
 * finds the label the other helpers read. LinkPieces then takes the links' places from the label's
 * own layout, Tap clicks on a point, and opened() lists what reached the backend.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LinkClickable.h"
#include "app/LoaderFixture.h"

namespace ac::testing {
namespace {

// The consent panel of the loader scene, with its addresses made links, tapped through the
// interface's event system as a finger would.
class LinkClickableTest : public LoaderTest {
protected:
    // The panel shows only after consent is reported as required, so the report comes before the
    // checks. The return type has to be void because the ASSERT macros leave the function without
    // a value.
    void ShowPanel() {
        Open();
        h().Step(2);
        ads.ReportConsent("Required");
        ASSERT_TRUE(PanelShowing());
        label = h().Find("PolicyText")->GetComponent<Label>();
        ASSERT_NE(label, nullptr);
    }
    void Tap(const Vec2& at) {
        // The click is only queued here; the Step after it lets the event system handle it, so
        // opened() can be read as soon as Tap returns.
        h().engine().GetSystem<UIEventSystem>().QueueClick(at);
        h().Step();
    }
    struct Piece {
        Rect box;
        std::string link;
    };
    std::vector<Piece> LinkPieces() const {
        // Parsed and laid out afresh on each call, so a test may replace the label's text and ask
        // again. A fragment names its run by index, so a link laid out in two fragments gives two
        // pieces with the same address.
        const std::vector<Label::Run> runs = label->Parse();
        std::vector<Piece> pieces;
        for (const Label::Fragment& f : label->Layout()) {
            const std::string& link = runs[static_cast<size_t>(f.run)].link;
            if (!link.empty())
                pieces.push_back({f.box, link});
        }
        return pieces;
    }
    const std::vector<std::string>& opened() { return h().backend().openedUrls(); }

    Label* label = nullptr;
};

TEST_F(LinkClickableTest, ATapOnALinkOpensItsAddress) {
    ShowPanel();
    const std::vector<Piece> pieces = LinkPieces();
    ASSERT_FALSE(pieces.empty());
    std::vector<std::string> expected;
    for (const Piece& p : pieces) {
        Tap(p.box.center());
        // One opening is expected for each piece, not for each link, and in the order of the taps.
        expected.push_back(p.link);
    }
    EXPECT_EQ(opened(), expected);
    EXPECT_EQ(opened().front(), "https://example.com/antcolony/privacy");
    // The sentence's closing full stop is part of the link, as the address finder takes it in.
    EXPECT_EQ(opened().back(), "https://example.com/antcolony/terms.");
}

TEST_F(LinkClickableTest, ATapBesideEveryLinkDoesNothing) {
    ShowPanel();
    const std::vector<Piece> pieces = LinkPieces();
    const Rect area = label->GetComponent<RectTransform>()->canvasRect();
    int taps = 0;
    // The grid has 25 rows and 13 columns, 325 points in all, and includes the label's edges.
    // Points inside a link's box are skipped.
    for (int iy = 0; iy <= 24; ++iy) {
        for (int ix = 0; ix <= 12; ++ix) {
            const Vec2 at{area.x + area.width * static_cast<float>(ix) / 12.f,
                          area.y + area.height * static_cast<float>(iy) / 24.f};
            bool onLink = false;
            for (const Piece& p : pieces)
                onLink = onLink || p.box.Contains(at);
            if (onLink)
                continue;
            Tap(at);
            ++taps;
        }
    }
    // Guards against a pass with hardly any taps made: at least 201 of the 325 points must lie off
    // the links.
    EXPECT_GT(taps, 200);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(opened().empty()) << opened().front();
    EXPECT_TRUE(PanelShowing()) << "a tap on the text answers nothing";
}

TEST_F(LinkClickableTest, OnlyLinksTheDeviceMayOpenAreHandedOn) {
    ShowPanel();
    // An address without a scheme is refused by the device's link rules rather than guessed at.
    label->text = "<link=\"www.example.com\">www.example.com</link>";
    // The refused address still yields a piece to tap, so the empty result comes from the refusal
    // and not from a missed tap.
    Tap(LinkPieces().front().box.center());
    EXPECT_TRUE(opened().empty());
    label->text = "<link=\"https://example.com/a\">here</link>";
    Tap(LinkPieces().front().box.center());
    // The list holds this one address only, which also shows that the earlier one was not handed
    // on late.
    EXPECT_EQ(opened(), std::vector<std::string>{"https://example.com/a"});
}

}  // namespace
}  // namespace ac::testing
