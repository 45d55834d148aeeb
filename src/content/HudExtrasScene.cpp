/*
 * Adds the secondary parts to a HUD that already exists: boost rings, the tap button's reaction,
 * gold feedback, the flying ant, the settings panel and the wait screen. BuildHudExtras runs one
 * builder after another; each creates objects under the canvas and stores pointers to them in the
 * controller that will drive them. Button listeners capture nothing: they look up the controller's
 * static instance at the moment of the click and do nothing if there is none. The order of the
 * builders also decides what lies on top, so the wait screen comes last.
 */
#include "content/HudExtrasScene.h"

#include <memory>
#include <string>

#include "boosts/BoostController.h"
#include "boosts/ClearText.h"
#include "boosts/ClickerController.h"
#include "boosts/SettingPanelController.h"
#include "content/GameSceneRefs.h"
#include "content/Widgets.h"
#include "economy/UIController.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/ParticleSystem.h"
#include "platform/RectTransform.h"
#include "platform/UIWidgets.h"
#include "popups/PopupController.h"

namespace ac {

namespace {

// Layout on the 1440 x 2560 reference canvas (centre offsets from the parent's centre, y up).
constexpr Vec2 kGoldRingPos{-560.f, 850.f};
// The rings are 150 wide and their centres 170 apart, which leaves a gap of 20 between them.
constexpr Vec2 kSpeedRingPos{-390.f, 850.f};
constexpr Vec2 kRingSize{150.f, 150.f};
constexpr Vec2 kRingIconSize{80.f, 80.f};
constexpr Vec2 kAntForcePos{480.f, 850.f};
constexpr Vec2 kAntForceSize{420.f, 130.f};
constexpr Vec2 kGoldGainPos{0.f, 1030.f};
constexpr Vec2 kGoldGainSize{900.f, 120.f};
constexpr Vec2 kGoldBurstPos{-240.f, 1150.f};
constexpr Vec2 kFlyAntSize{200.f, 200.f};
constexpr Vec2 kFlyAntIconPos{0.f, 120.f};
constexpr Vec2 kFlyAntIconSize{110.f, 110.f};
// The flying ant enters at the left edge, crosses the upper field in a wave and leaves right.
constexpr Vec2 kFlyAntPoints[] = {
    {-850.f, 450.f}, {-400.f, 620.f}, {0.f, 420.f}, {400.f, 620.f}, {850.f, 450.f}};
constexpr Vec2 kSettingsButtonPos{590.f, 1150.f};
constexpr Vec2 kSettingsButtonSize{160.f, 160.f};
constexpr Vec2 kSettingsPanelSize{1100.f, 1100.f};

constexpr Color kRingBack{0.f, 0.f, 0.f, 0.45f};
constexpr Color kGoldColor = Color::FromBytes(255, 204, 40);
constexpr Color kSpeedColor = Color::FromBytes(80, 170, 255);
constexpr Color kTextColor = Color::white();
constexpr Color kPanelText = Widgets::kInkColor;
constexpr Color kButtonColor = Color::FromBytes(92, 176, 72);
constexpr Color kCloseColor = Color::FromBytes(200, 70, 60);

using Widgets::MakeImage;
using Widgets::MakeRect;

// Takes the text before the colour, the reverse of the Widgets function it forwards to, so that
// most callers can leave the colour at white. Word wrap is always on here.
Label& MakeLabel(Engine& engine, const std::string& name, GameObject& parent, Vec2 position,
                 Vec2 size, float fontSize, const std::string& text = {},
                 Color color = kTextColor) {
    return Widgets::MakeLabel(engine, name, parent, position, size, fontSize, color, text,
                              /*wordWrap=*/true);
}

// A click on a grey upgrade button: the button itself swallows it, this shakes it.
class PassiveButtonShake : public Component, public PointerClickHandler {
public:
    // Forwards every click without looking at the button's state, so telling a grey button from a
    // usable one is left to the controller. It passes its own object, which tells the controller
    // which button was hit.
    void OnPointerClick(const PointerEventData&) override {
        if (UIController::instance)
            UIController::instance->CheckButtonClickPassive(&gameObject());
    }
};

// Sets no path, so the tracks made here drive the object that carries the animator and not a
// child.
AnimationTrack Track(AnimationTrack::Property property, std::vector<AnimationTrack::Key> keys) {
    AnimationTrack track;
    track.property = property;
    track.keys = std::move(keys);
    return track;
}

// "Idle" keeps the text hidden; "goldGainUp" pops it up and fades it out.
AnimatorControllerRef GoldGainAnimations() {
    // Created once and shared, which is possible because the clips have no events and refer to no
    // particular label.
    static const AnimatorControllerRef controller = [] {
        auto c = std::make_shared<AnimatorController>();
        // Both colours have the same red, green and blue and differ only in alpha, so the text
        // fades without changing its hue. The animated colour takes the place of the one the label
        // was built with.
        const Color clear{1.f, 0.85f, 0.2f, 0.f};
        const Color shown{1.f, 0.85f, 0.2f, 1.f};
        AnimatorState idle{"Idle", {}, 1.f, {}};
        idle.clip = {
            "Idle", 1.f, true, {Track(AnimationTrack::Property::Color, {{0.f, {}, clear}})}, {}};
        // Names "Idle" as its successor, so the text returns to hidden by itself. It is fully
        // visible for 1 s and gone at 1.5 s; meanwhile the scale goes from 0.6 over 1.15 at 0.2 s
        // to 1 at 0.35 s. It ends at normal scale because "Idle" writes only the colour.
        AnimatorState up{"goldGainUp", {}, 1.f, "Idle"};
        up.clip = {
            "goldGainUp",
            1.5f,
            false,
            {Track(AnimationTrack::Property::Color,
                   {{0.f, {}, shown}, {1.f, {}, shown}, {1.5f, {}, clear}}),
             Track(AnimationTrack::Property::LocalScale, {{0.f, Vec3{0.6f, 0.6f, 1.f}, {}},
                                                          {0.2f, Vec3{1.15f, 1.15f, 1.f}, {}},
                                                          {0.35f, Vec3::one(), {}}})},
            {}};
        c->states = {std::move(idle), std::move(up)};
        return AnimatorControllerRef(c);
    }();
    return controller;
}

// The tap button squeezes on each press.
AnimatorControllerRef ClickerAnimations() {
    static const AnimatorControllerRef controller = [] {
        auto c = std::make_shared<AnimatorController>();
        const Vec3 one = Vec3::one();
        AnimatorState normal{"Normal", {}, 1.f, {}};
        normal.clip = {"Normal",
                       1.f,
                       true,
                       {Track(AnimationTrack::Property::LocalScale, {{0.f, one, {}}})},
                       {}};
        // Shrinks to 0.85 within 0.05 s and is back at full size at 0.12 s, the end of the clip.
        // Ending at the scale "Normal" holds avoids a jump on the way back.
        AnimatorState pressed{"Pressed", {}, 1.f, "Normal"};
        pressed.clip = {
            "Pressed",
            0.12f,
            false,
            {Track(AnimationTrack::Property::LocalScale,
                   {{0.f, one, {}}, {0.05f, Vec3{0.85f, 0.85f, 1.f}, {}}, {0.12f, one, {}}})},
            {}};
        c->states = {std::move(normal), std::move(pressed)};
        // The only transition leads into "Pressed"; the return to "Normal" comes from the state's
        // own successor.
        c->transitions = {{"Pressed", {}, "Pressed"}};
        return AnimatorControllerRef(c);
    }();
    return controller;
}

// One burst emits for 0.3 s at 80 particles a second, about 24 in all. Each lives 0.6 s, so the
// last are gone some 0.9 s after the start.
ParticleSystem& MakeGoldBurst(Engine& engine, const std::string& name, GameObject& parent,
                              Vec2 position) {
    GameObject& g = MakeRect(engine, name, parent, position, {120.f, 120.f});
    ParticleSystem& ps = g.AddComponent<ParticleSystem>();
    ps.inInterface = true;
    ps.duration = 0.3f;
    ps.lifetime = 0.6f;
    ps.emissionRate = 80.f;
    ps.startSize = 0.04f;
    ps.startSpeed = 1.2f;
    ps.startColor = kGoldColor;
    return ps;
}

// A ring that drains clockwise around the boost's icon.
void MakeRing(Engine& engine, GameObject& canvas, const std::string& name, Vec2 position,
              Color color, const std::string& iconSprite, const std::string& caption,
              GameObject*& parentOut, Image*& fillOut) {
    // The dark disc is the parent of the fill, the icon and the caption, so switching this one
    // object shows or hides the whole ring. It starts hidden, with the fill at 1 for a full ring.
    GameObject& parent =
        MakeImage(engine, name + "Parent", canvas, position, kRingSize, kRingBack, "circle")
            .gameObject();
    Image& fill = MakeImage(engine, name, parent, {0.f, 0.f}, kRingSize, color, "ring");
    fill.fillMethod = Image::FillMethod::Radial360;
    fill.fillAmount = 1.f;
    MakeImage(engine, name + "Icon", parent, {0.f, 10.f}, kRingIconSize, color, iconSprite);
    MakeLabel(engine, name + "Caption", parent, {0.f, -40.f}, {140.f, 60.f}, 44.f, caption);
    parent.SetActive(false);
    // The out parameters are references to the controller's own fields, so these assignments
    // connect the ring to it directly.
    parentOut = &parent;
    fillOut = &fill;
}

void BuildBoosts(Engine& engine, GameObject& canvas, HudRefs& hud) {
    BoostController& boosts =
        engine.CreateObject("BoostController").AddComponent<BoostController>();
    MakeRing(engine, canvas, "GoldTimerProgress", kGoldRingPos, kGoldColor, "gold_coin", "x2",
             boosts.GoldTimerProgressParent, boosts.GoldTimerProgress);
    MakeRing(engine, canvas, "SpeedTimerProgress", kSpeedRingPos, kSpeedColor, "star_speed", "x2",
             boosts.SpeedTimerProgressParent, boosts.SpeedTimerProgress);

    // The badge is the parent of its ant and its count, so the controller can show both through
    // WorkerBoostIcon. Like the rings, it starts hidden.
    GameObject& icon = MakeImage(engine, "WorkerBoostIcon", canvas, kAntForcePos, kAntForceSize,
                                 kRingBack, "panel_ant_force")
                           .gameObject();
    MakeImage(engine, "WorkerBoostIconAnt", icon, {-140.f, 0.f}, {110.f, 110.f},
              Color::FromBytes(230, 170, 30), "ant_force");
    boosts.WorkerCountText =
        &MakeLabel(engine, "WorkerCountText", icon, {50.f, 0.f}, {300.f, 110.f}, 64.f);
    icon.SetActive(false);
    boosts.WorkerBoostIcon = &icon;
    hud.boostController = &boosts;
}

void BuildClicker(Engine& engine, UIController& ui, HudRefs& hud) {
    ClickerController& clicker =
        engine.CreateObject("ClickerController").AddComponent<ClickerController>();
    // Recorded before the button is checked, so the HUD has its clicker controller even when there
    // is no tap button to animate.
    hud.clickerController = &clicker;
    GameObject* button = ui.ClickerButton;
    if (!button)
        return;
    Animator& anim = button->AddComponent<Animator>();
    anim.SetController(ClickerAnimations());
    clicker.clickerAnimator = &anim;
    // The tap button's object must already carry a Button component, since the result of the
    // lookup is used without a check. The listener is added to those it may have.
    button->GetComponent<Button>()->AddListener([] {
        if (ClickerController::instance)
            ClickerController::instance->SetClickerAntSpeed();
    });
}

void BuildGoldFeedback(Engine& engine, GameObject& canvas, UIController& ui) {
    // The label starts empty; the text and its animator are both handed to the UI controller,
    // which needs one to set the amount and the other to play it.
    Label& gain = MakeLabel(engine, "GoldGainAnimateText", canvas, kGoldGainPos, kGoldGainSize,
                            80.f, {}, kGoldColor);
    Animator& anim = gain.gameObject().AddComponent<Animator>();
    anim.SetController(GoldGainAnimations());
    ui.goldGainAnimateText = &gain;
    ui.goldGainAnimateTextAnim = &anim;
    ui.goldParticleForTop = &MakeGoldBurst(engine, "GoldParticleForTop", canvas, kGoldBurstPos);

    // In the order PlayGoldParticle counts them: SPEED, STRENGTH, WORKER, TRAP.
    Button* const buttons[] = {ui.SpeedButton, ui.StregthButton, ui.WorkerButton, ui.TrapButton};
    // A missing button still adds a null entry, so that the later ones keep their index. Without
    // the second button, for example, slot 1 is null and WorkerButton stays at 2. Code that reads
    // the list has to check for null.
    for (Button* b : buttons) {
        ui.goldParticleForButton.push_back(
            b ? &MakeGoldBurst(engine, b->gameObject().name() + "GoldParticle", b->gameObject(),
                               {0.f, 0.f})
              : nullptr);
        if (b)
            b->gameObject().AddComponent<PassiveButtonShake>();
    }
}

// The scene's call that sends the flying ant off for the first time.
class FlyAntStarter : public Component {
public:
    // Runs from Start and not from the builder, so the ant's rectangle and its points are already
    // stored in the UI controller when the first flight is asked for.
    void Start() override {
        if (UIController::instance)
            UIController::instance->TriggerFlyRoutine();
    }
};

void BuildFlyAnt(Engine& engine, GameObject& canvas, UIController& ui) {
    // Starts at the first point of its path. The canvas reaches 720 to each side, and at x -850
    // the right edge of the 200 wide ant is at -750, so it is fully out of view at both ends of
    // the flight.
    Image& ant = MakeImage(engine, "FlyAnt", canvas, kFlyAntPoints[0], kFlyAntSize,
                           Color::FromBytes(60, 40, 30), "fly_ant");
    // The icon is a child of the ant and flies with it. It starts with the first sprite of the
    // list below.
    ui.flyAntBoostImage = &MakeImage(engine, "FlyAntBoostImage", ant.gameObject(), kFlyAntIconPos,
                                     kFlyAntIconSize, Color::white(), "gold_x2");
    ui.flyAntBoostIcons = {"gold_x2", "star_speed_x2", "ant_force"};
    ui.flyAntRect = &ant.gameObject();
    // Copies the points, so the controller owns its list and can change it without touching the
    // constants.
    ui.flyAntPoints.assign(std::begin(kFlyAntPoints), std::end(kFlyAntPoints));
    ant.gameObject().AddComponent<Button>().AddListener([] {
        if (PopupController::instance)
            PopupController::instance->GiveBoost();
    });
    // The scene starts the first flight; each flight starts the next.
    engine.CreateObject("FlyAntStarter").AddComponent<FlyAntStarter>();
}

void BuildWaitCanvas(Engine& engine, GameObject& canvas, UIController& ui) {
    // The label is a child of the dimmed screen, so activating WaitCanvas brings up both. It stays
    // hidden until then.
    GameObject& wait = Widgets::MakeDimmedScreen(engine, "WaitCanvas", canvas);
    MakeLabel(engine, "WaitCanvasText", wait, {0.f, 0.f}, {1000.f, 200.f}, 90.f, "Please wait...");
    wait.SetActive(false);
    ui.WaitCanvas = &wait;
}

// Builds a coloured face with a centred caption of the same size and returns its Button for a
// listener to be added. captionOut may be null; it is meant for buttons whose caption changes
// later, such as the sound switch.
Button& PanelButton(Engine& engine, const std::string& name, GameObject& parent, Vec2 position,
                    Vec2 size, Color color, const std::string& caption, Label** captionOut) {
    Image& face = MakeImage(engine, name, parent, position, size, color, "button");
    Label& label =
        MakeLabel(engine, name + "Label", face.gameObject(), {0.f, 0.f}, size, 64.f, caption);
    if (captionOut)
        *captionOut = &label;
    return face.gameObject().AddComponent<Button>();
}

void BuildSettings(Engine& engine, GameObject& canvas, HudRefs& hud) {
    SettingPanelController& settings =
        engine.CreateObject("SettingPanelController").AddComponent<SettingPanelController>();
    Image& gear =
        MakeImage(engine, "SettingsButton", canvas, kSettingsButtonPos, kSettingsButtonSize,
                  Color::FromBytes(220, 220, 220), "circle_settings");
    MakeLabel(engine, "SettingsButtonText", gear.gameObject(), {0.f, 0.f}, kSettingsButtonSize,
              90.f, "=");
    gear.gameObject().AddComponent<Button>().AddListener([] {
        if (SettingPanelController::instance)
            SettingPanelController::instance->OpenSettingsPanel();
    });

    GameObject& root = Widgets::MakeDimmedScreen(engine, "SettingPanel", canvas);
    GameObject& panel =
        Widgets::MakePaperPanel(engine, "SettingPanelFrame", root, kSettingsPanelSize);
    MakeLabel(engine, "SettingPanelTitle", panel, {0.f, 420.f}, {1000.f, 140.f}, 90.f, "SETTINGS",
              kPanelText);
    // Filled in by PanelButton and then handed to the controller. "SOUND: ON" is only the starting
    // caption, not read from any setting here.
    Label* soundCaption = nullptr;
    PanelButton(engine, "SoundButton", panel, {0.f, 200.f}, {700.f, 180.f}, kButtonColor,
                "SOUND: ON", &soundCaption)
        .AddListener([] {
            if (SettingPanelController::instance)
                SettingPanelController::instance->ToggleSound();
        });
    settings.soundText = soundCaption;
    // The consent texts, as plain text until labels carry tappable links.
    settings.ppText = &MakeLabel(engine, "PrivacyPolicyText", panel, {0.f, -20.f}, {1000.f, 120.f},
                                 52.f, "Privacy Policy", kPanelText);
    settings.tcText = &MakeLabel(engine, "TermsText", panel, {0.f, -150.f}, {1000.f, 120.f}, 52.f,
                                 "Terms and Conditions", kPanelText);
    PanelButton(engine, "SettingPanelCloseButton", panel, {0.f, -390.f}, {600.f, 170.f},
                kCloseColor, "CLOSE", nullptr)
        .AddListener([] {
            if (SettingPanelController::instance)
                SettingPanelController::instance->CloseSettingsPanel();
        });
    // Hidden only after everything under it is built.
    root.SetActive(false);
    // The controller gets the dimmed screen, not the paper frame, so opening and closing the panel
    // takes the dimming with it.
    settings.settingPanel = &root;
    hud.settingPanel = &settings;
}

}  // namespace

// The canvas and the UI controller are dereferenced at once, so the HUD must have been built with
// both set. BuildBoosts, BuildClicker and BuildSettings also write their controllers back into
// refs.hud for the parts built later.
void BuildHudExtras(Engine& engine, GameSceneRefs& refs) {
    HudRefs& hud = refs.hud;
    GameObject& canvas = *hud.canvas;
    UIController& ui = *hud.uiController;
    BuildBoosts(engine, canvas, hud);
    BuildClicker(engine, ui, hud);
    BuildGoldFeedback(engine, canvas, ui);
    BuildFlyAnt(engine, canvas, ui);
    BuildSettings(engine, canvas, hud);
    // Last, so that it lies over the whole HUD.
    BuildWaitCanvas(engine, canvas, ui);
}

}  // namespace ac
