/*
 * Builds the HUD of the game scene on a single canvas and wires its buttons. BuildHud first makes
 * the canvas with its controllers, then one helper after another adds a part of the screen. The
 * helpers store pointers to what they make in the UIController, which works with them during play,
 * and in refs.hud, where later builders find them. Press handlers look up a controller's static
 * instance when the press happens, so they keep no pointer from build time. The order of the calls
 * matters: later steps read pointers that earlier ones stored, and what is built later lies on
 * top.
 */
#include "content/HudScene.h"

#include <memory>
#include <string>

#include "colony/TargetController.h"
#include "content/GameSceneRefs.h"
#include "content/HudExtrasScene.h"
#include "content/Widgets.h"
#include "content/WorldPanelScene.h"
#include "economy/GameResources.h"
#include "economy/GoldController.h"
#include "economy/UIController.h"
#include "economy/World.h"
#include "economy/WorldTable.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/RectTransform.h"
#include "platform/Renderer.h"
#include "platform/UIWidgets.h"

namespace ac {

namespace {

// Layout on the 1440 x 2560 reference canvas, portrait; positions are offsets of an element's
// centre from its parent's centre, y up.
constexpr Vec2 kGoldPanelPos{0.f, 1150.f};
// The canvas reaches up to y = 2560 / 2 = 1280. The panel's top edge is at 1150 + 70 = 1220, which
// leaves 60 units free above it.
constexpr Vec2 kGoldPanelSize{640.f, 140.f};
constexpr Vec2 kGoldIconPos{-240.f, 0.f};
constexpr Vec2 kGoldIconSize{120.f, 120.f};
// The text spans x = 50 - 230 = -180 to 280, so it starts exactly where the coin (-300 to -180)
// ends. Widening either one needs a shift of the other.
constexpr Vec2 kGoldTextPos{50.f, 0.f};
constexpr Vec2 kGoldTextSize{460.f, 120.f};
constexpr Vec2 kWorldButtonPos{-590.f, 1150.f};
constexpr Vec2 kWorldButtonSize{180.f, 180.f};

// Spans x = -390 to 510. The level icon ends at -500 + 65 = -435, which leaves a gap of 45 between
// the two.
constexpr Vec2 kLevelBarPos{60.f, 990.f};
constexpr Vec2 kLevelBarSize{900.f, 70.f};
constexpr Vec2 kLevelIconPos{-500.f, 990.f};
constexpr Vec2 kLevelIconSize{130.f, 130.f};

// With a height of 480 the strip covers y = -1280 to -800, flush with the bottom edge of the
// canvas.
constexpr Vec2 kBottomAreaPos{0.f, -1040.f};
constexpr Vec2 kBottomAreaSize{1440.f, 480.f};
// Indexed by the row in kUpgradeLayouts. The columns are 360 apart and a button is 330 wide, so 30
// units separate neighbours and 15 remain at each screen edge (540 + 165 = 705 of 720).
constexpr float kUpgradeColumnX[4] = {-540.f, -180.f, 180.f, 540.f};
constexpr Vec2 kUpgradeSize{330.f, 400.f};
// Relative to the button's centre. The glow reaches x = 175 and y = 215 while the button ends at
// 165 and 200, so it deliberately juts out over the top right corner.
constexpr Vec2 kGlowPos{130.f, 170.f};
constexpr Vec2 kGlowSize{90.f, 90.f};
constexpr Vec2 kTitlePos{0.f, 125.f};
constexpr Vec2 kLevelTextPos{0.f, 20.f};
constexpr Vec2 kPricePos{0.f, -120.f};
constexpr Vec2 kButtonTextSize{310.f, 90.f};

// The counters cover y = -780 to -680, just above the upgrade strip, whose top is at -800. The
// trap button fits between them: it ends at x = 260, and the right counter starts at 560 - 130 =
// 430.
constexpr Vec2 kAntCountPos{-560.f, -730.f};
constexpr Vec2 kTrapCountPos{560.f, -730.f};
constexpr Vec2 kCounterIconPos{-60.f, 0.f};
constexpr Vec2 kCounterTextPos{50.f, 0.f};
constexpr Vec2 kCounterSize{260.f, 100.f};
constexpr Vec2 kUseTrapPos{0.f, -640.f};
constexpr Vec2 kUseTrapSize{520.f, 170.f};
// Beside the road, not on it: the ants walk up the middle of the field, the ant eater waits on
// the right.
constexpr Vec2 kClickerPos{-520.f, -330.f};
constexpr Vec2 kClickerSize{240.f, 240.f};

constexpr Color kTextColor = Color::white();
constexpr Color kPanelColor{0.f, 0.f, 0.f, 0.45f};
constexpr Color kAvailableColor = Color::FromBytes(92, 176, 72);
constexpr Color kDisabledColor = Color::FromBytes(140, 140, 140);
constexpr Color kBarBackColor = Color::FromBytes(60, 45, 30);
constexpr Color kBarFillColor = Color::FromBytes(250, 200, 60);
constexpr Color kUseTrapColor = Color::FromBytes(200, 70, 60);

using Widgets::MakeImage;
using Widgets::MakeRect;

// Fixes the text colour and turns word wrap off, so that a growing number stays on one line
// instead of breaking inside its box.
Label& MakeLabel(Engine& engine, const std::string& name, GameObject& parent, Vec2 position,
                 Vec2 size, float fontSize, const std::string& text = {}) {
    return Widgets::MakeLabel(engine, name, parent, position, size, fontSize, kTextColor, text,
                              /*wordWrap=*/false);
}

// A single key at time 0 holds the colour for the whole clip. The vector in the key is only a
// filler, as this track animates the colour.
AnimationTrack ColorTrack(Color color) {
    AnimationTrack track;
    track.property = AnimationTrack::Property::Color;
    track.keys = {{0.f, Vec3{}, color}};
    return track;
}

AnimationTrack ScaleTrack(std::vector<AnimationTrack::Key> keys) {
    AnimationTrack track;
    track.property = AnimationTrack::Property::LocalScale;
    track.keys = std::move(keys);
    return track;
}

// "Normal" and "Disabled" tint the button; "Pressed" gives it a short squeeze and returns to
// "Normal".
AnimatorControllerRef UpgradeButtonAnimations() {
    // Built on the first call and then shared by the upgrade buttons, so a change to a clip here
    // shows on all four of them.
    static const AnimatorControllerRef controller = [] {
        auto c = std::make_shared<AnimatorController>();
        const Vec3 one = Vec3::one();
        // Normal and Disabled also carry a scale track fixed at one. If a squeeze is cut short,
        // say at 0.07 s with the face at 0.9, the next state brings the full size back.
        AnimatorState normal{"Normal", {}, 1.f, {}};
        normal.clip = {
            "Normal", 1.f, true, {ColorTrack(kAvailableColor), ScaleTrack({{0.f, one, {}}})}, {}};
        AnimatorState disabled{"Disabled", {}, 1.f, {}};
        disabled.clip = {
            "Disabled", 1.f, true, {ColorTrack(kDisabledColor), ScaleTrack({{0.f, one, {}}})}, {}};
        AnimatorState pressed{"Pressed", {}, 1.f, "Normal"};
        // Plays once: the scale goes from 1 to 0.9 at 0.07 s and is back at 1 when the clip ends
        // at 0.15 s. Ending at full size lets Normal take over without a jump.
        pressed.clip = {
            "Pressed",
            0.15f,
            false,
            {ColorTrack(kAvailableColor),
             ScaleTrack({{0.f, one, {}}, {0.07f, Vec3{0.9f, 0.9f, 1.f}, {}}, {0.15f, one, {}}})},
            {}};
        c->states = {std::move(normal), std::move(disabled), std::move(pressed)};
        c->transitions = {{"Pressed", {}, "Pressed"}};
        return AnimatorControllerRef(c);
    }();
    return controller;
}

// What the caller needs in order to wire a finished button. The pointers refer to components on
// the scene's objects and own nothing; level stays null for a button without a level text.
struct UpgradeWidgets {
    Button* button = nullptr;
    Animator* anim = nullptr;
    Image* image = nullptr;
    Label* price = nullptr;
    Label* level = nullptr;
};

// An upgrade button. Its first child is the glow that shows while it can be bought.
UpgradeWidgets MakeUpgradeButton(Engine& engine, GameObject& area, const UIController& ui,
                                 const std::string& name, const std::string& title, float x,
                                 const std::string& levelName) {
    UpgradeWidgets w;
    // Starts grey with the passive sprite, which matches the interactable flag cleared below: the
    // button cannot be pressed until something enables it.
    w.image = &MakeImage(engine, name, area, {x, 0.f}, kUpgradeSize, kDisabledColor,
                         ui.PassiveButtonSprite);
    GameObject& object = w.image->gameObject();
    // Made before the labels, which is what makes it the first child. A child added above this
    // line would take that place.
    MakeImage(engine, name + "Glow", object, kGlowPos, kGlowSize, kBarFillColor, "star_glow")
        .gameObject()
        .SetActive(false);
    MakeLabel(engine, name + "Title", object, kTitlePos, kButtonTextSize, 62.f, title);
    // An empty level name skips the label and leaves w.level null, so callers must not use it
    // unchecked.
    if (!levelName.empty())
        w.level =
            &MakeLabel(engine, levelName, object, kLevelTextPos, kButtonTextSize, 56.f, "Lv. 1");
    // The price starts blank; the label is handed back so that the UIController can be given it.
    w.price = &MakeLabel(engine, name + "GoldText", object, kPricePos, kButtonTextSize, 58.f);
    w.button = &object.AddComponent<Button>();
    w.button->interactable = false;
    w.anim = &object.AddComponent<Animator>();
    w.anim->SetController(UpgradeButtonAnimations());
    return w;
}

// Icon and number hang on a common box, so moving the box moves both. The text is left-aligned: a
// longer number grows to the right, and its first digit keeps its place beside the icon.
Label& MakeCounter(Engine& engine, GameObject& canvas, const std::string& name, Vec2 position,
                   const std::string& iconSprite) {
    GameObject& box = MakeRect(engine, name + "Box", canvas, position, kCounterSize);
    MakeImage(engine, name + "Icon", box, kCounterIconPos, {90.f, 90.f}, Color::white(),
              iconSprite);
    Label& label = MakeLabel(engine, name, box, kCounterTextPos, {140.f, 100.f}, 70.f, "0");
    label.align = Label::Align::Left;
    return label;
}

// Puts the two bounds half the ground's width to either side of its centre: a ground at x = 2 with
// a renderer 10 wide gives -3 and 7. Without a renderer the half width stays 6, and without a
// ground the centre is the origin as well.
void BuildBounds(Engine& engine, GameSceneRefs& refs, GameResources& resources) {
    Vec3 center{};
    float halfWidth = 6.f;
    if (GameObject* ground = refs.frame.ground) {
        center = ground->transform().position();
        if (const Renderer* r = ground->GetComponent<Renderer>())
            halfWidth = r->size.x * 0.5f;
    }
    GameObject& left = engine.CreateObject("LeftBound");
    // Only x and z follow the ground; the height is 0 whatever the ground's own height is.
    left.transform().SetPosition({center.x - halfWidth, 0.f, center.z});
    GameObject& right = engine.CreateObject("RightBound");
    right.transform().SetPosition({center.x + halfWidth, 0.f, center.z});
    resources.LeftBound = &left.transform();
    resources.RightBound = &right.transform();
    refs.hud.leftBound = &left;
    refs.hud.rightBound = &right;
}

// The controllers that live on the HUD's canvas, and the canvas itself.
UIController& BuildHudCanvas(Engine& engine, GameSceneRefs& refs) {
    HudRefs& hud = refs.hud;
    // Sits on an object of its own, not on the canvas. The bounds are written into it straight
    // away.
    GameResources& resources = engine.CreateObject("GameResources").AddComponent<GameResources>();
    hud.gameResources = &resources;
    BuildBounds(engine, refs, resources);

    GameObject& canvas = engine.CreateObject("HudCanvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().sizeDelta = {RectTransform::kCanvasWidth,
                                                      RectTransform::kCanvasHeight};
    hud.canvas = &canvas;

    UIController& ui = canvas.AddComponent<UIController>();
    // Sets the controller's place in the execution order by a named constant, so that it does not
    // hinge on when the component was added.
    ui.executionOrder = kUIControllerOrder;
    hud.uiController = &ui;
    // BuildGoldCounter dereferences this pointer, so it has to be set before that runs.
    hud.goldController = &canvas.AddComponent<GoldController>();
    return ui;
}

// Gold counter: the coin beside the amount.
void BuildGoldCounter(Engine& engine, GameObject& canvas, HudRefs& hud) {
    GoldController& gold = *hud.goldController;
    GameObject& goldPanel = MakeImage(engine, "GoldPanel", canvas, kGoldPanelPos, kGoldPanelSize,
                                      kPanelColor, "panel_counter")
                                .gameObject();
    // The coin is a label with an inline sprite tag, not an image, so its size comes from the font
    // size of 100.
    MakeLabel(engine, "GoldIcon", goldPanel, kGoldIconPos, kGoldIconSize, 100.f, "<sprite=0>");
    gold.goldText =
        &MakeLabel(engine, "GoldText", goldPanel, kGoldTextPos, kGoldTextSize, 90.f, "0");
    gold.goldText->align = Label::Align::Left;
    hud.goldText = gold.goldText;
}

void BuildWorldButton(Engine& engine, GameObject& canvas, UIController& ui, HudRefs& hud) {
    Image& worldButton = MakeImage(engine, "WorldButton", canvas, kWorldButtonPos, kWorldButtonSize,
                                   Color::white(), "world_button");
    Button& worldPress = worldButton.gameObject().AddComponent<Button>();
    // Captures nothing and tests the instance at press time, so a press without a live
    // UIController does nothing.
    worldPress.AddListener([] {
        if (UIController::instance)
            UIController::instance->ToggleWorldPanel();
    });
    ui.WorldButton = &worldButton.gameObject();
    hud.worldButton = ui.WorldButton;
}

// Level bar, and the mark that replaces it once the world is done.
void BuildLevelBar(Engine& engine, GameObject& canvas, UIController& ui, HudRefs& hud) {
    Image& barBack = MakeImage(engine, "LevelProgress", canvas, kLevelBarPos, kLevelBarSize,
                               kBarBackColor, "bar_back");
    Slider& slider = barBack.gameObject().AddComponent<Slider>();
    Image& fill = MakeImage(engine, "LevelProgressFill", barBack.gameObject(), {0.f, 0.f},
                            kLevelBarSize, kBarFillColor, "bar_fill");
    // The fill is as large as the bar behind it and is uncovered from the side, not resized: an
    // amount of 0.25 shows 225 of the 900 units. It starts empty.
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillAmount = 0.f;
    // Links the slider's value to the fill image, so code that moves the bar only has to set the
    // slider.
    SliderFill& sliderFill = barBack.gameObject().AddComponent<SliderFill>();
    sliderFill.slider = &slider;
    sliderFill.fill = &fill;
    ui.levelProgress = &barBack.gameObject();
    ui.levelProgressSlider = &slider;
    // Takes the same place and size as the bar, so showing one and hiding the other swaps them
    // without a shift in the layout.
    Image& done = MakeImage(engine, "LevelDoneImage", canvas, kLevelBarPos, kLevelBarSize,
                            kBarFillColor, "bar_done");
    MakeLabel(engine, "LevelDoneText", done.gameObject(), {0.f, 0.f}, kLevelBarSize, 56.f,
              "COMPLETED");
    done.gameObject().SetActive(false);
    ui.levelDoneImage = &done.gameObject();
    // Made without a sprite name, and white so that a picture set later keeps its own colours.
    // Only the UIController gets this pointer; HudRefs has no field for it.
    ui.levelImage =
        &MakeImage(engine, "LevelImage", canvas, kLevelIconPos, kLevelIconSize, Color::white());
    hud.levelProgress = ui.levelProgress;
    hud.levelProgressSlider = &slider;
    hud.levelDoneImage = ui.levelDoneImage;
}

// One upgrade button as the scene lays it out and wires it.
struct UpgradeLayout {
    ButtonType type;
    const char* name;
    const char* title;
    const char* levelName;  // empty: the button shows no level
    int particle;           // its burst in PlayGoldParticle's order
    // From here on the row holds pointers to members: they name the fields of the UIController and
    // HudRefs that receive the button's parts, so one loop can wire all the buttons.
    Button* UIController::*button;
    Animator* UIController::*anim;
    Image* UIController::*image;
    Label* UIController::*price;
    Button* HudRefs::*hudButton;
    Label* HudRefs::*hudLevel;  // none for the trap
};

// Rows are taken by position, which also picks the column on screen. The particle number is
// separate from that position: WORKER is in row 1 but bursts as 2, STRENGTH is in row 2 but bursts
// as 1. A new ButtonType needs both a row here and a further entry in kUpgradeColumnX; a row left
// out would be filled with null pointers.
constexpr UpgradeLayout kUpgradeLayouts[ButtonTypeCount] = {
    {ButtonType::SPEED, "SpeedButton", "SPEED", "SpeedLevelText", 0, &UIController::SpeedButton,
     &UIController::AnimSpeedButton, &UIController::ImageSpeedButton,
     &UIController::SpeedButtonGoldText, &HudRefs::speedButton, &HudRefs::speedText},
    {ButtonType::WORKER, "WorkerButton", "WORKER", "WorkerLevelText", 2,
     &UIController::WorkerButton, &UIController::AnimWorkerButton, &UIController::ImageWorkerButton,
     &UIController::WorkerButtonGoldText, &HudRefs::workerButton, &HudRefs::workerText},
    {ButtonType::STRENGTH, "StregthButton", "STRENGTH", "StrengthLevelText", 1,
     &UIController::StregthButton, &UIController::AnimStregthButton,
     &UIController::ImageStregthButton, &UIController::StregthButtonGoldText,
     &HudRefs::stregthButton, &HudRefs::strengthText},
    {ButtonType::TRAP, "TrapButton", "TRAP", "", 3, &UIController::TrapButton,
     &UIController::AnimTrapButton, &UIController::ImageTrapButton,
     &UIController::TrapButtonGoldText, &HudRefs::trapButton, nullptr},
};

// The four upgrades, left to right; a press buys when it can and bursts gold on the button.
void BuildUpgrades(Engine& engine, GameObject& canvas, UIController& ui, HudRefs& hud) {
    // The common parent of the upgrade buttons, so that hiding this one object hides them
    // together.
    GameObject& area =
        MakeRect(engine, "BottomButtonsArea", canvas, kBottomAreaPos, kBottomAreaSize);
    hud.bottomButtonsArea = &area;
    for (int i = 0; i < ButtonTypeCount; ++i) {
        const UpgradeLayout& l = kUpgradeLayouts[i];
        const UpgradeWidgets w =
            MakeUpgradeButton(engine, area, ui, l.name, l.title, kUpgradeColumnX[i], l.levelName);
        // Writes through the row's member pointers. For i = 1 this line sets ui.WorkerButton and
        // the next one ui.AnimWorkerButton.
        ui.*l.button = w.button;
        ui.*l.anim = w.anim;
        ui.*l.image = w.image;
        ui.*l.price = w.price;
        // The type and particle number are copied into the handler, which outlives the loop. The
        // purchase is tried first, and a refused one shows no burst.
        w.button->AddListener([type = l.type, particle = l.particle] {
            if (UIController::instance && UIController::instance->BuyUpgrade(type))
                UIController::instance->PlayGoldParticle(particle);
        });
        hud.*l.hudButton = w.button;
        // The trap's row has a null member pointer here, and writing through it would be undefined
        // behaviour, so the test has to stay.
        if (l.hudLevel)
            hud.*l.hudLevel = w.level;
    }
}

// The UIController and HudRefs receive the same labels, so a text written through one is what the
// other sees.
void BuildCounters(Engine& engine, GameObject& canvas, UIController& ui, HudRefs& hud) {
    ui.AntCountText = &MakeCounter(engine, canvas, "AntCountText", kAntCountPos, "ant_icon");
    ui.TrapCountText = &MakeCounter(engine, canvas, "TrapCountText", kTrapCountPos, "trap_icon");
    hud.antCountText = ui.AntCountText;
    hud.trapCountText = ui.TrapCountText;
}

// Shown while the ant eater visits.
void BuildUseTrapButton(Engine& engine, GameObject& canvas, UIController& ui, HudRefs& hud) {
    Image& useTrap = MakeImage(engine, "UseTrapButton", canvas, kUseTrapPos, kUseTrapSize,
                               kUseTrapColor, "button_trap");
    MakeLabel(engine, "UseTrapButtonText", useTrap.gameObject(), {0.f, 0.f}, kUseTrapSize, 70.f,
              "USE TRAP");
    // The press goes to the TargetController, not the UIController, and is ignored while there is
    // no such controller.
    useTrap.gameObject().AddComponent<Button>().AddListener([] {
        if (TargetController::instance)
            TargetController::instance->ReduceTrapCount(true);
    });
    // Deactivated only after its label and button are in place. The stored pointer is the way to
    // show it later.
    useTrap.gameObject().SetActive(false);
    ui.UseTrapButton = &useTrap.gameObject();
    hud.useTrapButton = ui.UseTrapButton;
}

// The tap button; its press and squeeze are wired with the other boost pieces.
void BuildClickerButton(Engine& engine, GameObject& canvas, UIController& ui, HudRefs& hud) {
    Image& clicker = MakeImage(engine, "ClickerButton", canvas, kClickerPos, kClickerSize,
                               kAvailableColor, "circle_tap");
    MakeLabel(engine, "ClickerButtonText", clicker.gameObject(), {0.f, 0.f}, kClickerSize, 64.f,
              "TAP");
    // Added without a listener here, but it must exist before BuildHudExtras runs.
    clicker.gameObject().AddComponent<Button>();
    clicker.gameObject().SetActive(false);
    ui.ClickerButton = &clicker.gameObject();
    hud.clickerButton = ui.ClickerButton;
}

}  // namespace

// Call it once the ground is in refs.frame, since the bounds are measured from it; with no ground
// they fall back to default positions.
void BuildHud(Engine& engine, GameSceneRefs& refs) {
    // Stops the build when the groundColors array outgrows the materials, so the mismatch cannot
    // first show up at run time.
    static_assert(std::tuple_size_v<decltype(WorldEntryData::groundColors)> <= kGroundMaterialCount,
                  "a world has more ground colours than the ground has materials");
    HudRefs& hud = refs.hud;
    // Has to come first: it sets hud.canvas and hud.goldController, which the lines below
    // dereference without a check.
    UIController& ui = BuildHudCanvas(engine, refs);
    GameObject& canvas = *hud.canvas;
    BuildGoldCounter(engine, canvas, hud);
    BuildWorldButton(engine, canvas, ui, hud);
    BuildLevelBar(engine, canvas, ui, hud);
    BuildUpgrades(engine, canvas, ui, hud);
    BuildCounters(engine, canvas, ui, hud);
    BuildUseTrapButton(engine, canvas, ui, hud);
    BuildClickerButton(engine, canvas, ui, hud);
    // Receives only the engine and refs, so it can reach the HUD's parts only through what the
    // calls above have stored there.
    BuildHudExtras(engine, refs);
    // After the extras: the open panel lies over every other part of the HUD, its close button
    // over the settings button.
    BuildWorldPanel(engine, canvas, ui, hud);
    BuildDecorations(engine, ui);
}

}  // namespace ac
