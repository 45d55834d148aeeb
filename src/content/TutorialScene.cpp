#include "content/TutorialScene.h"

#include <array>
#include <string>

#include "boosts/ClickerController.h"
#include "content/GameSceneRefs.h"
#include "content/LabelMirror.h"
#include "content/ScreenAnchor.h"
#include "content/Widgets.h"
#include "economy/ButtonType.h"
#include "economy/UIController.h"
#include "economy/World.h"
#include "hazards/Chest.h"
#include "hazards/ChestController.h"
#include "platform/Engine.h"
#include "platform/RectTransform.h"
#include "platform/UIWidgets.h"
#include "tutorial/GuidanceController.h"
#include "tutorial/GuidanceData.h"

namespace ac {

namespace {

using Widgets::MakeImage;
using Widgets::MakeLabel;
using Widgets::MakeRect;

constexpr Vec2 kCanvasSize{RectTransform::kCanvasWidth, RectTransform::kCanvasHeight};
constexpr Vec2 kCanvasCentre{RectTransform::kCanvasWidth * 0.5f,
                             RectTransform::kCanvasHeight * 0.5f};

// Text boxes of the lessons.
constexpr Vec2 kBoxSize{1300.f, 330.f};
constexpr Vec2 kUpgradeBoxPos{0.f, -560.f};
constexpr Vec2 kTapBoxPos{0.f, -80.f};
// The chest lesson's box sits below the chests and the trap lesson's above the ant eater, so that
// what the text is about stays in sight.
constexpr Vec2 kChestBoxPos{0.f, -250.f};
constexpr Vec2 kWorldBoxPos{0.f, 620.f};
constexpr Vec2 kOpenWorldBoxPos{0.f, -350.f};
constexpr Vec2 kTrapBoxPos{0.f, 650.f};
constexpr Vec2 kTrapBoxSize{1300.f, 640.f};
constexpr Vec2 kTrapText1Pos{0.f, 120.f};
constexpr Vec2 kTrapText2Pos{0.f, -190.f};
constexpr Vec2 kTrapTextSize{1220.f, 300.f};
constexpr Vec2 kFreeTrapPos{0.f, 450.f};  // in the box, where the second text comes
constexpr Vec2 kFreeTrapSize{760.f, 200.f};
constexpr float kMessageFontSize = 72.f;
// The pointing hand: its finger tip is at the top middle, so it sits below and a little right
// of what it points at.
constexpr Vec2 kHandSize{190.f, 190.f};
constexpr Vec2 kHandOffset{110.f, -150.f};
// Where on the lesson chest the finger points (above its base, the middle of its lid), and where
// the hand stands before it first reads the chest's place; the world panel's second entry.
constexpr Vec3 kChestHandAim{0.f, 0.5f, 0.f};
constexpr Vec2 kChestHandPos{-470.f, -200.f};
constexpr Vec2 kWorldEntryPos{340.f, 240.f};
constexpr Vec2 kWorldEntrySize{460.f, 150.f};

constexpr Color kDim{0.f, 0.f, 0.f, 0.62f};
constexpr Color kBoxColor = Color::FromBytes(250, 236, 204);
constexpr Color kTextColor = Color::FromBytes(70, 45, 25);
constexpr Color kHighlight = Color::FromBytes(255, 214, 64);
constexpr Color kAvailableColor = Color::FromBytes(92, 176, 72);
constexpr Color kUseTrapColor = Color::FromBytes(200, 70, 60);

// The centre of a HUD element as an offset from the canvas centre, where a top-level copy of it
// goes.
Vec2 PlaceOf(const GameObject* object, Vec2 fallback) {
    const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->canvasRect().center() - kCanvasCentre : fallback;
}

Vec2 SizeOf(const GameObject* object, Vec2 fallback) {
    const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->sizeDelta : fallback;
}

// Where a world entry's buy button stands on the canvas once the world panel has slid in.
Vec2 WhereInOpenPanel(const GameSceneRefs& refs, int worldId) {
    const UIController* ui = refs.hud.uiController;
    if (!ui || !ui->worldPanel || static_cast<size_t>(worldId) >= ui->worlds.size() ||
        !ui->worlds[static_cast<size_t>(worldId)]->worldBuyButton)
        return kWorldEntryPos;
    const GameObject& buy = ui->worlds[static_cast<size_t>(worldId)]->worldBuyButton->gameObject();
    return PlaceOf(&buy, kWorldEntryPos) - PlaceOf(ui->worldPanel, {});
}

// A full-screen root whose image dims the game and stops clicks meant for it.
GameObject& MakeDimmedRoot(Engine& engine, GameObject& canvas, const std::string& name) {
    GameObject& root = MakeRect(engine, name, canvas, {0.f, 0.f}, kCanvasSize);
    root.AddComponent<Image>().color = kDim;
    return root;
}

// A box for a typed text; the label starts empty.
Label& MakeMessageBox(Engine& engine, GameObject& parent, const std::string& name, Vec2 position,
                      Vec2 size = kBoxSize) {
    GameObject& box =
        MakeImage(engine, name + "Box", parent, position, size, kBoxColor, "panel_tutorial")
            .gameObject();
    return MakeLabel(engine, name, box, {0.f, 0.f}, {size.x - 80.f, size.y - 40.f},
                     kMessageFontSize, kTextColor);
}

Image& MakeHand(Engine& engine, GameObject& parent, const std::string& name, Vec2 target) {
    Image& hand = MakeImage(engine, name, parent, target + kHandOffset, kHandSize, Color::white(),
                            "hand_pointer");
    hand.raycastTarget = false;
    return hand;
}

// A highlighted copy of a control, drawn above the dim: a glowing rim and a face with a
// caption.
Button& MakeHighlightedButton(Engine& engine, GameObject& parent, const std::string& name,
                              Vec2 position, Vec2 size, Color face, const std::string& sprite,
                              const std::string& caption, Label** captionOut = nullptr) {
    MakeImage(engine, name + "Rim", parent, position, size + Vec2{36.f, 36.f}, kHighlight,
              "button_rim");
    Image& image = MakeImage(engine, name, parent, position, size, face, sprite);
    Label& label = MakeLabel(engine, name + "Caption", image.gameObject(), {0.f, 0.f}, size, 62.f,
                             Color::white(), caption);
    if (captionOut)
        *captionOut = &label;
    return image.gameObject().AddComponent<Button>();
}

struct UpgradeLesson {
    const char* name;
    const char* caption;
    ButtonType type;
    int particle;  // the burst by the button, in the order the HUD plays them
    void (GuidanceData::*complete)();
};

constexpr std::array<UpgradeLesson, 3> kUpgradeLessons{{
    {"Speed", "SPEED", ButtonType::SPEED, 0, &GuidanceData::SetSpeedGuidanceValue},
    {"Worker", "WORKER", ButtonType::WORKER, 2, &GuidanceData::SetWorkerGuidanceValue},
    {"Power", "STRENGTH", ButtonType::STRENGTH, 1, &GuidanceData::SetPowerGuidanceValue},
}};

void BuildBottomLessons(Engine& engine, GameObject& canvas, GameSceneRefs& refs,
                        GuidanceController& g) {
    GameObject& root = MakeDimmedRoot(engine, canvas, "BottomGuidanceCanvas");
    g.BottomGuidanceCanvas = &root;
    const HudRefs& hud = refs.hud;
    const std::array<Button*, 3> hudButtons{hud.speedButton, hud.workerButton, hud.stregthButton};
    UIController* ui = hud.uiController;
    const std::array<Label*, 3> prices{ui ? ui->SpeedButtonGoldText : nullptr,
                                       ui ? ui->WorkerButtonGoldText : nullptr,
                                       ui ? ui->StregthButtonGoldText : nullptr};
    for (size_t i = 0; i < kUpgradeLessons.size(); ++i) {
        const UpgradeLesson& lesson = kUpgradeLessons[i];
        GameObject* hudObject = hudButtons[i] ? &hudButtons[i]->gameObject() : nullptr;
        const Vec2 at = PlaceOf(hudObject, {-540.f + 360.f * static_cast<float>(i), -1040.f});
        const Vec2 size = SizeOf(hudObject, {330.f, 400.f});
        GameObject& group = MakeRect(engine, std::string(lesson.name) + "GuidanceParent", root,
                                     {0.f, 0.f}, kCanvasSize);
        g.BottomMessageTexts[i] = &MakeMessageBox(
            engine, group, std::string(lesson.name) + "GuidanceText", kUpgradeBoxPos);
        Label* caption = nullptr;
        Button& button = MakeHighlightedButton(
            engine, group, std::string(lesson.name) + "GuidanceButton", at, size, kAvailableColor,
            "button_active", std::string(lesson.caption) + "\n\n", &caption);
        Label& price =
            MakeLabel(engine, std::string(lesson.name) + "GuidancePrice", button.gameObject(),
                      {0.f, -120.f}, {310.f, 90.f}, 58.f, Color::white());
        LabelMirror& mirror = price.gameObject().AddComponent<LabelMirror>();
        mirror.source = prices[i];
        mirror.target = &price;
        const ButtonType type = lesson.type;
        const int particle = lesson.particle;
        auto complete = lesson.complete;
        button.AddListener([complete, type, particle] {
            if (GuidanceData::Instance)
                (GuidanceData::Instance->*complete)();
            if (UIController::instance && UIController::instance->BuyUpgrade(type))
                UIController::instance->PlayGoldParticle(particle);
        });
        MakeHand(engine, group, std::string(lesson.name) + "GuidanceHand", at);
        group.SetActive(false);
        g.BottomButtonsParents[i] = &group;
        g.BottomButtons[i] = &button;
    }

    // Tapping: a copy of the tap button; its 20th press finishes the lesson.
    GameObject& group = MakeRect(engine, "TapGuidanceParent", root, {0.f, 0.f}, kCanvasSize);
    g.BottomMessageTexts[3] = &MakeMessageBox(engine, group, "TapGuidanceText", kTapBoxPos);
    const Vec2 at = PlaceOf(hud.clickerButton, {0.f, -400.f});
    Button& tap = MakeHighlightedButton(engine, group, "TapGuidanceButton", at,
                                        SizeOf(hud.clickerButton, {240.f, 240.f}), kAvailableColor,
                                        "circle_tap", "TAP");
    tap.AddListener([] {
        if (ClickerController::instance)
            ClickerController::instance->SetClickerAntSpeed();
    });
    MakeHand(engine, group, "TapGuidanceHand", at);
    group.SetActive(false);
    g.BottomButtonsParents[3] = &group;
    g.BottomButtons[3] = &tap;
    root.SetActive(false);
}

// The first chest is the lesson chest. The hand hangs over it wherever the field puts it, read
// from the chest itself as its label is, so the overlay follows a chest that is moved.
void BuildChestLesson(Engine& engine, GameObject& canvas, GameSceneRefs& refs,
                      GuidanceController& g) {
    // No dim here: the chest on the field is what the player taps.
    GameObject& root = MakeRect(engine, "ChestGuidanceCanvas", canvas, {0.f, 0.f}, kCanvasSize);
    g.BottomChestsMessageText = &MakeMessageBox(engine, root, "ChestGuidanceText", kChestBoxPos);
    g.BottomChestsMessageText->gameObject().SetActive(false);
    const ChestController* chests = refs.colony.chestController;
    Chest* chest = chests && !chests->chests.empty() ? chests->chests.front() : nullptr;
    GameObject& pointer = MakeRect(engine, "ChestHand", root, kChestHandPos, kHandSize);
    if (chest) {
        ScreenAnchor& anchor = pointer.AddComponent<ScreenAnchor>();
        anchor.target = &chest->transform();
        anchor.offset = kChestHandAim;
        g.chestCollider = chest->col;
    }
    MakeHand(engine, pointer, "ChestHandImage", {0.f, 0.f});
    pointer.SetActive(false);
    g.ChestHand = &pointer;
    root.SetActive(false);
    g.ChestGuidanceCanvas = &root;
}

void BuildWorldLessons(Engine& engine, GameObject& canvas, GameSceneRefs& refs,
                       GuidanceController& g) {
    GameObject& first = MakeDimmedRoot(engine, canvas, "WorldGuidenceCanvas");
    g.WorldTransitionMessageText =
        &MakeMessageBox(engine, first, "WorldTransitionMessageText", kWorldBoxPos);
    const Vec2 globe = PlaceOf(refs.hud.worldButton, {-590.f, 1150.f});
    Button& open = MakeHighlightedButton(engine, first, "WorldGuidenceButton", globe,
                                         SizeOf(refs.hud.worldButton, {180.f, 180.f}),
                                         Color::white(), "world_button", "");
    open.AddListener([] {
        if (GuidanceData::Instance)
            GuidanceData::Instance->SetWorldTransitionGuidanceValue();
        if (UIController::instance)
            UIController::instance->ToggleWorldPanel();
    });
    MakeHand(engine, first, "WorldGuidenceHand", globe);
    first.SetActive(false);
    g.WorldGuidenceCanvas = &first;

    // The second screen sits over the open world panel and points at the next world's button,
    // where the panel stands when open. Its copy gives the world (the lesson's gift, as the
    // first trap is) and moves there.
    const Vec2 entry = WhereInOpenPanel(refs, 1);
    GameObject& second = MakeRect(engine, "WorldGuidenceCanvas2", canvas, {0.f, 0.f}, kCanvasSize);
    g.WorldTransitionMessageText2 =
        &MakeMessageBox(engine, second, "WorldTransitionMessageText2", kOpenWorldBoxPos);
    Button& join = MakeHighlightedButton(engine, second, "OpenWorldGuidenceButton", entry,
                                         kWorldEntrySize, kAvailableColor, "button_world", "PLAY");
    join.AddListener([] {
        if (GuidanceData::Instance)
            GuidanceData::Instance->SetOpenWorldGuidanceValue();
        if (GuidanceController::instance)
            GuidanceController::instance->SetWorldBuyValueForGuidence();
        if (UIController::instance)
            UIController::instance->LoadWorld(1);
    });
    MakeHand(engine, second, "OpenWorldGuidenceHand", entry);
    second.SetActive(false);
    g.WorldGuidenceCanvas2 = &second;
}

void BuildTrapLesson(Engine& engine, GameObject& canvas, GameSceneRefs& refs,
                     GuidanceController& g) {
    GameObject& root = MakeDimmedRoot(engine, canvas, "GuidanceCanvas");
    GameObject& box = MakeImage(engine, "GuidanceTextBox", root, kTrapBoxPos, kTrapBoxSize,
                                kBoxColor, "panel_tutorial")
                          .gameObject();
    g.Text1 = &MakeLabel(engine, "GuidanceText1", box, kTrapText1Pos, kTrapTextSize,
                         kMessageFontSize, kTextColor);
    g.Text2 = &MakeLabel(engine, "GuidanceText2", box, kTrapText2Pos, kTrapTextSize,
                         kMessageFontSize, kTextColor);

    // Each button comes and goes with its glowing rim: the lesson shows and hides the group.
    GameObject& freeGroup =
        MakeRect(engine, "GuidanceFreeTrapGroup", root, {0.f, 0.f}, kCanvasSize);
    Button& free =
        MakeHighlightedButton(engine, freeGroup, "GuidanceBottomButton", kFreeTrapPos,
                              kFreeTrapSize, kAvailableColor, "button_free", "FREE TRAP");
    free.AddListener([] {
        if (GuidanceController::instance)
            GuidanceController::instance->GetTrapFree();
    });
    freeGroup.SetActive(false);
    g.GuidanceBottomButton = &freeGroup;

    const Vec2 at = PlaceOf(refs.hud.useTrapButton, {0.f, -640.f});
    GameObject& useGroup = MakeRect(engine, "GuidanceUseTrapGroup", root, {0.f, 0.f}, kCanvasSize);
    Button& use = MakeHighlightedButton(engine, useGroup, "GuidanceTrapButton", at,
                                        SizeOf(refs.hud.useTrapButton, {520.f, 170.f}),
                                        kUseTrapColor, "button_trap", "USE TRAP");
    use.AddListener([] {
        if (GuidanceController::instance)
            GuidanceController::instance->TriggerTrapAnimation();
    });
    useGroup.SetActive(false);
    g.GuidanceTrapButton = &useGroup;

    // The hand that points at the trap button; a tap on it uses the trap too.
    Image& hand = MakeHand(engine, root, "GuidanceBottomButton2", at);
    hand.raycastTarget = true;
    hand.gameObject().AddComponent<Button>().AddListener([] {
        if (GuidanceController::instance)
            GuidanceController::instance->TriggerTrapAnimation();
    });
    hand.gameObject().SetActive(false);
    g.GuidanceBottomButton2 = &hand.gameObject();

    root.SetActive(false);
    g.GuidanceCanvas = &root;
}

}  // namespace

void BuildTutorial(Engine& engine, GameSceneRefs& refs) {
    TutorialRefs& out = refs.tutorial;
    // The lessons type with the hazards' typewriter (BuildHazards, inside BuildColony).
    GameObject& canvas = engine.CreateObject("TutorialCanvas");
    canvas.AddComponent<Canvas>().sortingOrder = kTutorialCanvasSortingOrder;
    canvas.AddComponent<RectTransform>().sizeDelta = kCanvasSize;
    out.canvas = &canvas;

    GuidanceController& g = canvas.AddComponent<GuidanceController>();
    out.guidanceController = &g;
    BuildBottomLessons(engine, canvas, refs, g);
    BuildChestLesson(engine, canvas, refs, g);
    BuildWorldLessons(engine, canvas, refs, g);
    BuildTrapLesson(engine, canvas, refs, g);
}

}  // namespace ac
