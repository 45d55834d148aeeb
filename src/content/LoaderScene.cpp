#include "content/LoaderScene.h"

#include "app/LinkClickable.h"
#include "app/Loader.h"
#include "app/SceneIndex.h"
#include "content/GameScene.h"
#include "content/SplashScene.h"
#include "content/TransitionOverlay.h"
#include "content/Widgets.h"
#include "platform/Engine.h"
#include "platform/RectTransform.h"
#include "platform/UIWidgets.h"
#include "popups/AdController.h"

namespace ac {

static_assert(GameScene::kBuildIndex == SceneIndex::kGame);

namespace {

constexpr Color kBackground = Color::FromBytes(46, 32, 22);
constexpr Color kLoadingColor = Color::FromBytes(250, 226, 160);
constexpr Color kTextColor = Widgets::kInkColor;
constexpr Color kAgreeColor = Color::FromBytes(92, 176, 72);
constexpr Color kDeclineColor = Color::FromBytes(196, 160, 110);

constexpr Vec2 kLoadingPos{0.f, -980.f};
constexpr Vec2 kLoadingSize{560.f, 140.f};
constexpr Vec2 kPanelSize{1240.f, 1500.f};
constexpr Vec2 kPolicyTitlePos{0.f, 590.f};
constexpr Vec2 kPolicyTextPos{0.f, 120.f};
constexpr Vec2 kPolicyTextSize{1100.f, 760.f};
constexpr Vec2 kButtonSize{760.f, 180.f};
constexpr Vec2 kAgreePos{0.f, -420.f};
constexpr Vec2 kDeclinePos{0.f, -630.f};

Button& MakeAnswerButton(Engine& engine, const char* name, GameObject& parent, Vec2 position,
                         Color color, const char* caption) {
    Image& face = Widgets::MakeImage(engine, name, parent, position, kButtonSize, color, "button");
    Button& button = face.gameObject().AddComponent<Button>();
    Widgets::MakeLabel(engine, std::string(name) + "Label", face.gameObject(), {0.f, 0.f},
                       kButtonSize, 70.f, Color::white(), caption);
    return button;
}

GameObject& BuildPolicyArea(Engine& engine, GameObject& canvas, Loader& loader) {
    using namespace Widgets;
    GameObject& area = Widgets::MakeDimmedScreen(engine, "PolicyArea", canvas);
    GameObject& panel = Widgets::MakePaperPanel(engine, "PolicyPanel", area, kPanelSize);
    MakeLabel(engine, "PolicyTitle", panel, kPolicyTitlePos, {1100.f, 160.f}, 90.f, kTextColor,
              "Your privacy");
    Label& text = MakeLabel(engine, "PolicyText", panel, kPolicyTextPos, kPolicyTextSize, 56.f,
                            kTextColor, LoaderScene::kPolicyText);
    // The text takes taps so that its links can be opened.
    text.raycastTarget = true;
    text.gameObject().AddComponent<LinkClickable>();
    loader.policyText = &text;

    Button& agree =
        MakeAnswerButton(engine, "PolicyAgreeButton", panel, kAgreePos, kAgreeColor, "Agree");
    agree.AddListener([&loader] { loader.SetPolicy(1); });
    Button& decline = MakeAnswerButton(engine, "PolicyDeclineButton", panel, kDeclinePos,
                                       kDeclineColor, "No, thanks");
    decline.AddListener([&loader] { loader.SetPolicy(0); });
    area.SetActive(false);
    return area;
}

// The transition overlay uncovers every scene that loads, the first game scene among them, so it
// has to exist, kept for the whole run, before the loader lets the game scene in.
void AddTransitionOverlay(Engine& engine) {
    BuildTransitionOverlay(engine);
}

}  // namespace

// Stand-in addresses: the game has no published policy pages yet, so these point at the
// documentation domain until real pages exist.
const char* const LoaderScene::kPolicyText =
    "We use your data to offer rewards and to improve the game. Read our privacy policy at "
    "https://example.com/antcolony/privacy and our terms at "
    "https://example.com/antcolony/terms.\n\nDo you agree?";

void LoaderScene::Build(Engine& engine) {
    using namespace Widgets;
    // Its own root object: it stays for the whole run, and the game scene's copy removes itself.
    engine.CreateObject("AdController").AddComponent<AdController>();
    AddTransitionOverlay(engine);

    GameObject& canvas = engine.CreateObject("LoaderCanvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().sizeDelta = {RectTransform::kCanvasWidth,
                                                      RectTransform::kCanvasHeight};
    MakeImage(engine, "LoaderBackground", canvas, {0.f, 0.f},
              {RectTransform::kCanvasWidth, RectTransform::kCanvasHeight}, kBackground);
    MakeImage(engine, "LoaderAnt", canvas, {0.f, 260.f}, {420.f, 420.f},
              Color::FromBytes(20, 14, 10), "ant");

    Loader& loader = engine.CreateObject("Loader").AddComponent<Loader>();
    Label& loading = MakeLabel(engine, "LoadingText", canvas, kLoadingPos, kLoadingSize, 90.f,
                               kLoadingColor, "Loading", /*wordWrap=*/false);
    // Left-aligned, so that the word stays put while the full stops come and go.
    loading.align = Label::Align::Left;
    loader.loadingText = &loading;
    loader.policyArea = &BuildPolicyArea(engine, canvas, loader);
}

void LoaderScene::Register(SceneManager& scenes) {
    scenes.Register(SceneIndex::kLoader, "Loader", [](Engine& engine) { Build(engine); });
}

void RegisterAppScenes(SceneManager& scenes) {
    SplashScene::Register(scenes);
    LoaderScene::Register(scenes);
    GameScene::Register(scenes);
}

}  // namespace ac
