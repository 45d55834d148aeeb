// A text drawn as the frame before over the same pixels is pasted as it came out then: the
// picture must follow every change of the text or of what lies below it all the same, and equal
// the one a fresh renderer draws.
#include <gtest/gtest.h>

#include <vector>

#include "OffscreenSceneTest.h"
#include "platform/Engine.h"
#include "platform/MemoryPrefStore.h"
#include "platform/Physics.h"
#include "platform/Renderer.h"
#include "platform/UIWidgets.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlOffscreen.h"
#include "platform/sdl/SdlRenderer.h"

namespace ac {
namespace {

class TextStampsTest : public OffscreenSceneTest {
public:
    TextStampsTest() {
        Shape("Ground", {0.f, -0.05f, 0.f}, {30.f, 0.1f, 30.f}, {0.5f, 0.5f, 0.5f});
        block_ = &Shape("Block", {0.f, 0.5f, 0.f}, {1.f, 1.f, 1.f}, {0.8f, 0.2f, 0.1f});
        PlaceCamera({0.f, 8.f, -7.f});
        GameObject& canvas = engine_.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>();
        // Light text over the middle of the field, where the block stands: it gets a dark rim.
        GameObject& g = engine_.CreateObject("Label", &canvas.transform());
        RectTransform& r = g.AddComponent<RectTransform>();
        r.anchoredPosition = {0.f, 0.f};
        r.sizeDelta = {1300.f, 400.f};
        label_ = &g.AddComponent<Label>();
        label_->fontSize = 150.f;
        label_->align = Label::Align::Center;
        label_->text = "GOLD 50";
        engine_.Step();
        UseOwnFill();
    }

    GameObject* block_ = nullptr;
    Label* label_ = nullptr;
};

TEST_F(TextStampsTest, AStillTextIsPastedAsItWasDrawn) {
    ASSERT_TRUE(renderer_.hasFont());
    const std::vector<uint8_t> first = Kept();
    EXPECT_EQ(first, Fresh());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Kept(), first);
}

TEST_F(TextStampsTest, EveryChangeOfTheTextOrOfWhatLiesBelowShowsAtOnce) {
    ASSERT_TRUE(renderer_.hasFont());
    const struct {
        const char* what;
        void (*change)(TextStampsTest& t);
    } changes[] = {
        {"the text", [](TextStampsTest& t) { t.label_->text = "GOLD 51"; }},
        {"its colour",
         [](TextStampsTest& t) {
             t.label_->color = {1.f, 0.9f, 0.3f};
         }},
        {"its fading", [](TextStampsTest& t) { t.label_->color.a = 0.6f; }},
        {"a dark colour, without a rim",
         [](TextStampsTest& t) {
             t.label_->color = {0.1f, 0.1f, 0.3f};
         }},
        {"its size", [](TextStampsTest& t) { t.label_->fontSize = 120.f; }},
        {"its place",
         [](TextStampsTest& t) {
             t.label_->GetComponent<RectTransform>()->anchoredPosition = {10.f, -30.f};
         }},
        {"the block below it moved",
         [](TextStampsTest& t) {
             t.block_->transform().SetPosition({0.3f, 0.5f, 0.2f});
         }},
        {"the block below it recoloured",
         [](TextStampsTest& t) {
             t.block_->GetComponent<Renderer>()->material().color = {0.1f, 0.7f, 0.2f};
         }},
        {"the camera moved",
         [](TextStampsTest& t) {
             t.camera_->transform().SetPosition({0.5f, 8.f, -7.f});
         }},
    };
    ExpectEachChangeShows(*this, changes);
}

}  // namespace
}  // namespace ac
