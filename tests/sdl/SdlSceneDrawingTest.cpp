// The renderer on small hand-built scenes: depth order, shadows, hidden objects, particles and
// the interface widgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/MemoryPrefStore.h"
#include "platform/ParticleSystem.h"
#include "platform/Physics.h"
#include "platform/Renderer.h"
#include "platform/UIWidgets.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/FieldRenderer.h"
#include "platform/sdl/InterfaceRenderer.h"
#include "platform/sdl/SdlOffscreen.h"
#include "platform/sdl/SdlRenderer.h"

namespace ac {
namespace {

constexpr Color kGrey{0.5f, 0.5f, 0.5f};
constexpr Color kBlue{0.1f, 0.2f, 0.9f};
constexpr Color kGreen{0.1f, 0.8f, 0.2f};

int Distance(SDL_Color a, SDL_Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}
SDL_Color Bytes(const Color& c) {
    auto b = [](float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), 255};
}
// The hue family of a pixel: which channel leads, by a clear margin.
bool Leads(SDL_Color c, int channel) {
    const int v[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        if (i != channel && v[channel] < v[i] + 40)
            return false;
    }
    return true;
}

class SdlSceneDrawingTest : public ::testing::Test {
protected:
    SdlSceneDrawingTest() { backend_.SetScreenSize(360, 640); }

    GameObject& Shape(const char* name, MeshShape shape, Vec3 position, Vec3 size, Color color) {
        GameObject& g = engine_.CreateObject(name);
        g.transform().SetPosition(position);
        Renderer& r = g.AddComponent<Renderer>();
        r.shape = shape;
        r.size = size;
        r.materials = {Material{color, {}}};
        return g;
    }
    void Ground() {
        Shape("Ground", MeshShape::Box, {0.f, -0.05f, 0.f}, {30.f, 0.1f, 30.f}, kGrey);
    }
    GameObject& LookFrom(Vec3 position, Vec3 target) {
        GameObject& cam = engine_.CreateObject("Camera");
        cam.transform().SetPosition(position);
        cam.transform().LookAt(target);
        cam.AddComponent<Camera>().fieldOfView = 50.f;
        return cam;
    }
    void Render() {
        engine_.Step();
        renderer_.Draw(engine_);
    }
    SDL_Point PixelOf(const Vec3& world) const {
        const FieldView view = FieldView::FromCamera(Camera::main, {0.f, 0.f, 360.f, 640.f});
        const GeometryBatch::Point p = view.Project(view.ToView(world));
        return {int(p.x), int(p.y)};
    }
    SDL_Color At(SDL_Point p) const { return target_.PixelAt(p.x, p.y); }
    GameObject& CanvasOf(int sortingOrder) {
        GameObject& c = engine_.CreateObject("Canvas");
        c.AddComponent<Canvas>().sortingOrder = sortingOrder;
        c.AddComponent<RectTransform>();
        return c;
    }
    template <class T>
    T& Element(GameObject& parent, Vec2 centre, Vec2 size) {
        GameObject& g = engine_.CreateObject("Element", &parent.transform());
        RectTransform& r = g.AddComponent<RectTransform>();
        r.anchoredPosition = {centre.x - 720.f, centre.y - 1280.f};
        r.sizeDelta = size;
        return g.AddComponent<T>();
    }
    // The pixel of a canvas point (origin lower left, y up).
    SDL_Point PixelOfCanvas(float x, float y) const {
        const float s = 360.f / RectTransform::kCanvasWidth;
        return {int(x * s), int((RectTransform::kCanvasHeight - y) * s)};
    }

    MemoryPrefStore prefs_;
    HeadlessBackend backend_;
    Engine engine_{EngineServices{&prefs_, &backend_, nullptr, 1}};
    SdlOffscreen target_{360, 640};
    SdlRenderer renderer_{target_.renderer()};
};

TEST_F(SdlSceneDrawingTest, NearerShapesHideFartherOnesWhateverTheirOrderInTheScene) {
    Ground();
    LookFrom({0.f, 10.f, -6.f}, Vec3::zero());
    // Both on the line of sight through the middle of the picture, the near one made first.
    Shape("Near", MeshShape::Box, {0.f, 5.f, -3.f}, {1.f, 1.f, 1.f}, kBlue);
    Shape("Far", MeshShape::Sphere, {0.f, 0.f, 0.f}, {3.f, 3.f, 3.f}, kGreen);
    GameObject& hidden =
        Shape("Hidden", MeshShape::Box, {0.f, 7.f, -4.2f}, {2.f, 2.f, 2.f}, Color::white());
    hidden.SetActive(false);
    GameObject& off =
        Shape("Off", MeshShape::Box, {0.f, 6.f, -3.6f}, {2.f, 2.f, 2.f}, Color::white());
    off.GetComponent<Renderer>()->SetEnabled(false);
    Render();
    EXPECT_TRUE(Leads(At(PixelOf(Vec3::zero())), 2)) << "the near blue box is in front";
    EXPECT_TRUE(Leads(At(PixelOf({1.2f, 0.f, 0.f})), 1)) << "the far green ball shows beside it";
}

// Small balls on screen are drawn with fewer faces, yet at every size the outline stays within
// about a pixel of the true circle: no pixel well inside it is left out, none well outside it
// is painted.
TEST_F(SdlSceneDrawingTest, BallsKeepTheirRoundOutlineAtEverySizeWithFewerFacesWhenSmall) {
    LookFrom({0.f, 0.f, -10.f}, Vec3::zero());
    GameObject& ball = Shape("Ball", MeshShape::Sphere, Vec3::zero(), Vec3::one(), Color::white());
    const float pixelsAtDistance = 320.f / std::tan(25.f * 3.14159265f / 180.f);
    const SDL_Point centre = PixelOf(Vec3::zero());
    size_t previousFaces = 0;
    for (const float radiusPx : {20.f, 13.5f, 10.f, 7.5f, 5.f, 2.8f, 1.5f}) {
        SCOPED_TRACE(radiusPx);
        // The ball's radius whose outline, seen from 10 units, has this radius in pixels.
        const float k = radiusPx / pixelsAtDistance;
        const float radius = 10.f * k / std::sqrt(1.f + k * k);
        ball.transform().SetLocalScale(Vec3::one() * (2.f * radius));
        Render();
        int wronglyEmpty = 0, wronglyPainted = 0;
        const int reach = static_cast<int>(radiusPx) + 4;
        for (int y = centre.y - reach; y <= centre.y + reach; ++y) {
            for (int x = centre.x - reach; x <= centre.x + reach; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(centre.x);
                const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(centre.y);
                const float fromRim = std::sqrt(dx * dx + dy * dy) - radiusPx;
                const bool painted = At({x, y}).r > 100;
                wronglyEmpty += fromRim < -1.5f && !painted;
                wronglyPainted += fromRim > 1.5f && painted;
            }
        }
        EXPECT_EQ(wronglyEmpty, 0);
        EXPECT_EQ(wronglyPainted, 0);
        const size_t faces = renderer_.stats().fieldFaces;
        if (previousFaces > 0) {
            EXPECT_LE(faces, previousFaces);
        }
        previousFaces = faces;
    }
    EXPECT_LE(previousFaces, 8u) << "a speck is a handful of faces";
}

// A rod a couple of pixels thick (an ant's leg) seen from the side draws its long sides only, and
// paints all along its length; seen along its length, its end is what shows, and it shows.
TEST_F(SdlSceneDrawingTest, ThinRodsSeenFromTheSideDrawTheirLongSidesAndEndOnTheirEnd) {
    GameObject& cam = LookFrom({3.f, 3.f, -10.f}, Vec3::zero());
    GameObject& rod =
        Shape("Rod", MeshShape::Box, Vec3::zero(), {2.f, 0.03f, 0.03f}, Color::white());
    Render();
    EXPECT_LE(renderer_.stats().fieldFaces, 4u) << "two long sides, two faces each";
    auto paintedNear = [this](const Vec3& world) {
        const SDL_Point p = PixelOf(world);
        int painted = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx)
                painted += At({p.x + dx, p.y + dy}).r > 100;
        }
        return painted;
    };
    for (const float x : {-0.95f, -0.5f, 0.f, 0.5f, 0.95f}) {
        SCOPED_TRACE(x);
        EXPECT_GT(paintedNear({x, 0.f, 0.f}), 0);
    }
    EXPECT_EQ(paintedNear({1.2f, 0.f, 0.f}), 0) << "nothing past its end";

    cam.transform().SetPosition({0.f, 0.f, -10.f});
    cam.transform().LookAt(Vec3::zero());
    rod.GetComponent<Renderer>()->size = {0.03f, 0.03f, 2.f};
    Render();
    EXPECT_GT(paintedNear(Vec3(0.f, 0.f, -1.f)), 0) << "its near end";
}

// A cylinder of no height (a shadow's oval) paints its round top from above and its bottom, in
// the dimmer light a face turned down takes, from below.
TEST_F(SdlSceneDrawingTest, FlatCylindersShowTheirTopFromAboveAndTheirBottomFromBelow) {
    GameObject& cam = LookFrom({0.f, 10.f, -6.f}, Vec3::zero());
    GameObject& disc =
        Shape("Disc", MeshShape::Cylinder, Vec3::zero(), {2.f, 0.f, 2.f}, Color::white());
    const SDL_Point centre = PixelOf(Vec3::zero());
    const SDL_Point beside = PixelOf({1.5f, 0.f, 0.f});
    Render();
    EXPECT_GT(At(centre).r, 200) << "the top, in full light";
    const SDL_Color empty = At(beside);
    EXPECT_LT(empty.r, 200) << "nothing past its rim";

    cam.transform().SetPosition({0.f, -10.f, -6.f});
    cam.transform().LookAt(Vec3::zero());
    Render();
    const SDL_Point under = PixelOf(Vec3::zero());
    const SDL_Color bottom = At(under);
    EXPECT_GT(Distance(bottom, empty), 20) << "the bottom shows";
    EXPECT_GT(bottom.r, 100);
    EXPECT_LT(bottom.r, 180) << "a face turned down takes the ambient light only";
    disc.GetComponent<Renderer>()->SetEnabled(false);
    Render();
    EXPECT_GT(Distance(bottom, At(under)), 20);
}

// A face turned straight up shows its material's colour times the light's share and its block's
// faint tone, each channel cut at full; blocks within one eighth of a unit share their tone.
TEST_F(SdlSceneDrawingTest, AFaceTurnedUpShowsItsColourInTheLightAndItsBlocksTone) {
    const Vec3 up = Vec3::up();
    // A place whose tone brightens, so that the red channel runs past full and is cut there.
    Vec3 place{0.f, 0.5f, 0.f};
    for (int cell = 0; cell < 64; ++cell) {
        place.x = -2.f + 0.125f * static_cast<float>(cell) + 0.06f;
        if (FieldLight::GrainUnit(FieldLight::GrainPlace(place), up) > 1.01f)
            break;
    }
    const float shade =
        FieldLight::ShadeUnit(up) * FieldLight::GrainUnit(FieldLight::GrainPlace(place), up);
    ASSERT_GT(shade, 1.f);
    LookFrom({place.x, 8.f, -0.5f}, {place.x, 0.f, 0.f});
    const Color paint{1.f, 0.5f, 0.3f};
    Shape("Block", MeshShape::Box, place, {1.f, 1.f, 1.f}, paint);
    Render();
    const SDL_Color top = At(PixelOf(place + Vec3(0.f, 0.5f, 0.f)));
    const SDL_Color want = Bytes({paint.r * shade, paint.g * shade, paint.b * shade});
    EXPECT_EQ(top.r, 255);
    EXPECT_EQ(top.r, want.r);
    EXPECT_EQ(top.g, want.g);
    EXPECT_EQ(top.b, want.b);

    // The tone comes from the eighth of a unit the block stands in, on either side of zero.
    struct Case {
        float a, b;
        bool same;
    };
    const Case cases[] = {{-0.01f, -0.12f, true},  {0.01f, 0.12f, true},    {-0.0f, 0.1f, true},
                          {-0.01f, 0.01f, false},  {-0.12f, -0.13f, false}, {-1.01f, -1.12f, true},
                          {-1.12f, -1.13f, false}, {0.24f, 0.26f, false}};
    for (const Case& c : cases) {
        const uint32_t a = FieldLight::GrainPlace({c.a, 0.3f, 0.f});
        const uint32_t b = FieldLight::GrainPlace({c.b, 0.3f, 0.f});
        EXPECT_EQ(a == b, c.same) << c.a << " and " << c.b;
    }
}

TEST_F(SdlSceneDrawingTest, ShapesThatCastShadowsDarkenTheGroundAwayFromTheLight) {
    Ground();
    LookFrom({0.f, 10.f, -6.f}, Vec3::zero());
    GameObject& box = Shape("Box", MeshShape::Box, {0.f, 0.5f, 0.f}, {1.f, 1.f, 1.f}, kBlue);
    const SDL_Point shaded = PixelOf({0.75f, 0.f, 0.3f});
    const SDL_Point lit = PixelOf({-0.75f, 0.f, 0.3f});
    Render();
    EXPECT_LE(Distance(At(shaded), Bytes(kGrey)), 2) << "no shadow without castShadow";

    box.GetComponent<Renderer>()->castShadow = true;
    Render();
    const SDL_Color dark = At(shaded);
    EXPECT_LT(dark.r + 20, Bytes(kGrey).r);
    EXPECT_LE(Distance(At(lit), Bytes(kGrey)), 2) << "the light's side stays lit";
}

TEST_F(SdlSceneDrawingTest, LiveParticlesShowAtTheirEffectInItsColour) {
    Ground();
    LookFrom({0.f, 10.f, -6.f}, Vec3::zero());
    GameObject& g = engine_.CreateObject("Sparks");
    g.transform().SetPosition({0.f, 1.f, 0.f});
    ParticleSystem& ps = g.AddComponent<ParticleSystem>();
    ps.startColor = Color(1.f, 0.f, 1.f);
    ps.startSize = 0.3f;
    ps.startSpeed = 0.f;
    ps.lifetime = 1.f;
    ps.loop = true;
    ps.Play();
    engine_.StepFrames(5);
    ASSERT_GT(ps.liveParticles(), 0);
    Render();
    const SDL_Color c = At(PixelOf({0.f, 1.f, 0.f}));
    EXPECT_GT(c.r, 200);
    EXPECT_GT(c.b, 200);
    EXPECT_LT(c.g, 80);

    ps.Clear();
    ps.Stop();
    Render();
    EXPECT_LE(Distance(At(PixelOf({0.f, 1.f, 0.f})), Bytes(kGrey)), 2) << "no particles, no dots";
}

TEST_F(SdlSceneDrawingTest, HigherSortingOrderCanvasesCoverLowerOnesAndFillAmountsCut) {
    GameObject& top = CanvasOf(5);
    GameObject& bottom = CanvasOf(0);
    Element<Image>(bottom, {720.f, 1280.f}, {1440.f, 2560.f}).color = kGreen;
    Element<Image>(top, {360.f, 1920.f}, {400.f, 400.f}).color = kBlue;
    Image& bar = Element<Image>(bottom, {720.f, 600.f}, {1000.f, 100.f});
    bar.color = Color(1.f, 0.f, 0.f);
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.fillAmount = 0.5f;
    Image& pie = Element<Image>(top, {1080.f, 1920.f}, {400.f, 400.f});
    pie.color = Color(1.f, 0.f, 0.f);
    pie.fillMethod = Image::FillMethod::Radial360;
    pie.fillAmount = 0.25f;  // the quarter from twelve to three o'clock
    Render();
    EXPECT_TRUE(Leads(At(PixelOfCanvas(360.f, 1920.f)), 2)) << "the top canvas is drawn last";
    EXPECT_TRUE(Leads(At(PixelOfCanvas(300.f, 600.f)), 0)) << "filled half of the bar";
    EXPECT_TRUE(Leads(At(PixelOfCanvas(1100.f, 600.f)), 1)) << "the bar's empty half";
    EXPECT_TRUE(Leads(At(PixelOfCanvas(1180.f, 2020.f)), 0)) << "the pie's quarter";
    EXPECT_TRUE(Leads(At(PixelOfCanvas(980.f, 1820.f)), 1)) << "outside the pie's quarter";
}

TEST_F(SdlSceneDrawingTest, LabelsDrawTheirRunsColoursAndTheGoldCoinSprite) {
    ASSERT_TRUE(renderer_.hasFont());
    GameObject& canvas = CanvasOf(0);
    Element<Image>(canvas, {720.f, 1280.f}, {1440.f, 2560.f}).color = Color::black();
    Label& label = Element<Label>(canvas, {720.f, 1280.f}, {1400.f, 600.f});
    label.fontSize = 160.f;
    label.text = "<color=red>MMM</color><sprite=0>\n<b>WWW</b>";
    Render();
    // Scan the label's rows: red glyphs on the first line, then a gold coin to their right, and
    // white glyphs on the second.
    const SDL_Point tl = PixelOfCanvas(20.f, 1580.f), br = PixelOfCanvas(1420.f, 980.f);
    int red = 0, gold = 0, white = 0;
    int redMaxX = 0, goldMinX = 1 << 20;
    const int middle = (tl.y + br.y) / 2;
    for (int y = tl.y; y < br.y; ++y) {
        for (int x = tl.x; x < br.x; ++x) {
            const SDL_Color c = target_.PixelAt(x, y);
            if (c.r > 200 && c.g < 60 && c.b < 60 && y < middle) {
                ++red;
                redMaxX = std::max(redMaxX, x);
            } else if (c.r > 200 && c.g > 130 && c.g < 230 && c.b < 90 && y < middle) {
                ++gold;
                goldMinX = std::min(goldMinX, x);
            } else if (c.r > 230 && c.g > 230 && c.b > 230 && y > middle) {
                ++white;
            }
        }
    }
    EXPECT_GT(red, 200);
    EXPECT_GT(gold, 200);
    EXPECT_GT(white, 200);
    EXPECT_GT(goldMinX, redMaxX - 5) << "the coin follows the red text";
}

// A label reaching in from beside the screen shows the part that is on it; one wholly beside
// the screen (a panel waiting to slide in) is left out of the frame.
TEST_F(SdlSceneDrawingTest, LabelsBesideTheScreenAreLeftOutAndThoseReachingInShow) {
    ASSERT_TRUE(renderer_.hasFont());
    GameObject& canvas = CanvasOf(0);
    Element<Image>(canvas, {720.f, 1280.f}, {1440.f, 2560.f}).color = Color::black();
    Label& in = Element<Label>(canvas, {0.f, 1800.f}, {600.f, 300.f});
    in.fontSize = 200.f;
    in.align = Label::Align::Right;
    in.text = "WWW";
    Label& beside = Element<Label>(canvas, {-1200.f, 800.f}, {600.f, 300.f});
    beside.fontSize = 200.f;
    beside.text = "WWW";
    Render();
    EXPECT_EQ(renderer_.stats().labels, 1u);
    int white = 0;
    const SDL_Point tl = PixelOfCanvas(0.f, 1950.f), br = PixelOfCanvas(300.f, 1650.f);
    for (int y = tl.y; y < br.y; ++y) {
        for (int x = tl.x; x < br.x; ++x)
            white += target_.PixelAt(x, y).r > 200;
    }
    EXPECT_GT(white, 100) << "the part of the text on the screen";
}

TEST_F(SdlSceneDrawingTest, ButtonsThatCannotBeClickedAreGreyed) {
    GameObject& canvas = CanvasOf(0);
    Image& image = Element<Image>(canvas, {720.f, 1280.f}, {600.f, 600.f});
    image.color = kGreen;
    Button& button = image.gameObject().AddComponent<Button>();
    Render();
    const SDL_Color on = At(PixelOfCanvas(720.f, 1280.f));
    EXPECT_LE(Distance(on, Bytes(kGreen)), 2);
    button.interactable = false;
    Render();
    EXPECT_LE(Distance(At(PixelOfCanvas(720.f, 1280.f)), Bytes(InterfaceRenderer::Greyed(kGreen))),
              2);
    EXPECT_FALSE(Leads(At(PixelOfCanvas(720.f, 1280.f)), 1)) << "no longer green";
}

TEST_F(SdlSceneDrawingTest, APausedGameIsDimmedUnderTheWordPaused) {
    Ground();
    LookFrom({0.f, 10.f, -6.f}, Vec3::zero());
    Render();
    const SDL_Color corner = At({10, 10});
    renderer_.DrawPausedVeil();
    const SDL_Color dimmed = At({10, 10});
    EXPECT_LT(dimmed.r + 40, corner.r) << "the game is dimmed";
    if (!renderer_.hasFont())
        GTEST_SKIP() << "no font: the word cannot be drawn";
    // "Paused" in white across the middle of the picture, a little above the centre.
    int white = 0;
    for (int y = 250; y < 330; ++y) {
        for (int x = 60; x < 300; ++x) {
            const SDL_Color c = At({x, y});
            white += c.r > 200 && c.g > 200 && c.b > 200;
        }
    }
    EXPECT_GT(white, 100);
}

}  // namespace
}  // namespace ac
