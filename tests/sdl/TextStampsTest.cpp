// A text drawn as the frame before over the same pixels is pasted as it came out then: the
// picture must follow every change of the text or of what lies below it all the same, and equal
// the one a fresh renderer draws.
#include <gtest/gtest.h>

#include <vector>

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

class TextStampsTest : public ::testing::Test {
public:
    TextStampsTest() {
        backend_.SetScreenSize(360, 640);
        Shape("Ground", {0.f, -0.05f, 0.f}, {30.f, 0.1f, 30.f}, {0.5f, 0.5f, 0.5f});
        block_ = &Shape("Block", {0.f, 0.5f, 0.f}, {1.f, 1.f, 1.f}, {0.8f, 0.2f, 0.1f});
        camera_ = &engine_.CreateObject("Camera");
        camera_->transform().SetPosition({0.f, 8.f, -7.f});
        camera_->transform().LookAt(Vec3::zero());
        camera_->AddComponent<Camera>().fieldOfView = 50.f;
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
        renderer_.DrawTrianglesInto(target_.surface(), nullptr);
    }
    GameObject& Shape(const char* name, Vec3 position, Vec3 size, Color color) {
        GameObject& g = engine_.CreateObject(name);
        g.transform().SetPosition(position);
        Renderer& r = g.AddComponent<Renderer>();
        r.size = size;
        r.materials = {Material{color, {}}};
        return g;
    }
    std::vector<uint8_t> Kept() {
        renderer_.Draw(engine_);
        return target_.ReadRgba();
    }
    std::vector<uint8_t> Fresh() {
        SdlOffscreen target(360, 640);
        SdlRenderer fresh(target.renderer());
        fresh.DrawTrianglesInto(target.surface(), nullptr);
        fresh.Draw(engine_);
        return target.ReadRgba();
    }

    MemoryPrefStore prefs_;
    HeadlessBackend backend_;
    Engine engine_{EngineServices{&prefs_, &backend_, nullptr, 1}};
    SdlOffscreen target_{360, 640};
    SdlRenderer renderer_{target_.renderer()};
    GameObject* block_ = nullptr;
    GameObject* camera_ = nullptr;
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
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> before = Kept();
        c.change(*this);
        engine_.Step();
        const std::vector<uint8_t> after = Kept();
        EXPECT_NE(after, before);
        EXPECT_EQ(after, Fresh());
        EXPECT_EQ(Kept(), after) << "and the next frame, with nothing changed, the same";
    }
}

}  // namespace
}  // namespace ac
