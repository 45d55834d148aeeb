// A small scene drawn offscreen, for the tests of what the renderer keeps from the frame before:
// each test builds shapes and texts, changes them, and compares the running renderer's picture
// (`Kept`) with the one a fresh renderer draws of the same scene (`Fresh`).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Engine.h"
#include "platform/MemoryPrefStore.h"
#include "platform/Physics.h"
#include "platform/Renderer.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlOffscreen.h"
#include "platform/sdl/SdlRenderer.h"

namespace ac {

class OffscreenSceneTest : public ::testing::Test {
public:
    OffscreenSceneTest() { backend_.SetScreenSize(360, 640); }

    GameObject& Shape(const char* name, Vec3 position, Vec3 size, Color color) {
        GameObject& g = engine_.CreateObject(name);
        g.transform().SetPosition(position);
        Renderer& r = g.AddComponent<Renderer>();
        r.size = size;
        r.materials = {Material{color, {}}};
        return g;
    }
    GameObject& Shape(const char* name, MeshShape shape, Vec3 position, Vec3 size, Color color) {
        GameObject& g = Shape(name, position, size, color);
        g.GetComponent<Renderer>()->shape = shape;
        return g;
    }
    // A camera above the field looking at its middle.
    GameObject& PlaceCamera(Vec3 position) {
        camera_ = &engine_.CreateObject("Camera");
        camera_->transform().SetPosition(position);
        camera_->transform().LookAt(Vec3::zero());
        camera_->AddComponent<Camera>().fieldOfView = 50.f;
        return *camera_;
    }
    // Both renderers fill the triangles themselves, as the game's software renderer does.
    void UseOwnFill() {
        ownFill_ = true;
        renderer_.DrawTrianglesInto(target_.surface(), nullptr);
    }
    // The picture as the running renderer draws it, and as a fresh renderer draws it.
    std::vector<uint8_t> Kept() {
        renderer_.Draw(engine_);
        return target_.ReadRgba();
    }
    std::vector<uint8_t> Fresh() {
        SdlOffscreen target(360, 640);
        SdlRenderer fresh(target.renderer());
        if (ownFill_)
            fresh.DrawTrianglesInto(target.surface(), nullptr);
        fresh.Draw(engine_);
        return target.ReadRgba();
    }

    // Each change, made to the scene drawn as it was, shows at once as a fresh renderer draws it,
    // and stays the next frame while nothing changes again.
    template <class Fixture, class Change, size_t N>
    void ExpectEachChangeShows(Fixture& self, const Change (&changes)[N]) {
        for (const Change& c : changes) {
            SCOPED_TRACE(c.what);
            const std::vector<uint8_t> before = Kept();
            c.change(self);
            engine_.Step();
            const std::vector<uint8_t> after = Kept();
            EXPECT_NE(after, before);
            EXPECT_EQ(after, Fresh());
            EXPECT_EQ(Kept(), after) << "and the next frame, with nothing changed, the same";
        }
    }

    MemoryPrefStore prefs_;
    HeadlessBackend backend_;
    Engine engine_{EngineServices{&prefs_, &backend_, nullptr, 1}};
    SdlOffscreen target_{360, 640};
    SdlRenderer renderer_{target_.renderer()};
    GameObject* camera_ = nullptr;

private:
    bool ownFill_ = false;
};

}  // namespace ac
