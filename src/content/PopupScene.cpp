/*
 * Builds the game scene's popups in code and wires their widgets into the fields of each Popup.
 * BuildPopups makes the ad layer, the controller and the canvas, then calls one builder per popup;
 * each starts from the hidden frame of MakePopup and returns its Popup. The popups are filed in
 * refs.popups by type, and that array then fills the controller's list. refs.hud is read for the
 * canvas order and the bottom buttons, so the HUD should already be in place by then.
 */
#include "content/PopupScene.h"

#include <algorithm>
#include <string>

#include "content/GameSceneRefs.h"
#include "content/RateUsPanel.h"
#include "content/Widgets.h"
#include "platform/Engine.h"
#include "platform/ParticleSystem.h"
#include "platform/RectTransform.h"
#include "platform/UIWidgets.h"
#include "popups/AdController.h"
#include "popups/Popup.h"
#include "popups/PopupController.h"
#include "popups/RateUs.h"

namespace ac {

namespace {

// Layout of a popup on the 1440 x 2560 reference canvas.
constexpr Vec2 kPanelSize{1200.f, 1300.f};
// Positions are offsets from the panel's centre, y upwards, and the boxes must fit the 1200 x 1300
// panel without overlapping. Top to bottom: title 400 to 560, body 0 to 360, primary button -270
// to -70, secondary -520 to -320. The corner cross ends at 585 across and 635 up, just inside the
// edges at 600 and 650.
constexpr Vec2 kTitlePos{0.f, 480.f};
constexpr Vec2 kTitleSize{1100.f, 160.f};
constexpr Vec2 kBodyPos{0.f, 180.f};
constexpr Vec2 kBodySize{1100.f, 360.f};
constexpr Vec2 kPrimaryPos{0.f, -170.f};
constexpr Vec2 kSecondaryPos{0.f, -420.f};
constexpr Vec2 kButtonSize{760.f, 200.f};
constexpr Vec2 kCornerClosePos{520.f, 570.f};
constexpr Vec2 kCornerCloseSize{130.f, 130.f};
// Relative to the button that carries the icon, not to the panel: its right edge is at 300 + 55 =
// 355, inside the button's half width of 380.
constexpr Vec2 kAdIconPos{300.f, 0.f};
constexpr Vec2 kAdIconSize{110.f, 110.f};

constexpr Color kPrimaryColor = Color::FromBytes(92, 176, 72);
constexpr Color kSecondaryColor = Color::FromBytes(196, 160, 110);
constexpr Color kCloseTextColor = Color::FromBytes(120, 84, 48);
constexpr Color kTextColor = Widgets::kInkColor;
constexpr Color kOfferIconColor = Color::FromBytes(255, 214, 64);

// Values for Popup::triggerTimeId. The chest record passes -1 instead, which matches none of these
// timers.
constexpr int kGoldBoostTimer = 0;
constexpr int kSpeedBoostTimer = 1;
constexpr int kWorkerBoostTimer = 2;

using Widgets::MakeImage;
using Widgets::MakeRect;

// Fixes the ink colour and word wrap for the labels here; a caller that wants another colour sets
// it on the returned label, as MakeButton does.
Label& MakeLabel(Engine& engine, const std::string& name, GameObject& parent, Vec2 position,
                 Vec2 size, float fontSize, const std::string& text = {}) {
    return Widgets::MakeLabel(engine, name, parent, position, size, fontSize, kTextColor, text,
                              /*wordWrap=*/true);
}

// A button with a coloured face; its caption is a child label named after it plus "Label".
Button& MakeButton(Engine& engine, const std::string& name, GameObject& parent, Vec2 position,
                   Vec2 size, Color color, const std::string& caption, Label** captionOut = nullptr,
                   const std::string& captionName = {}) {
    Image& face = MakeImage(engine, name, parent, position, size, color, "button");
    Button& button = face.gameObject().AddComponent<Button>();
    // The caption box is as large as the button, so long text wraps within the face. A captionName
    // replaces the default name: "TrapUseButton" would give "TrapUseButtonLabel", but its caption
    // is named "TrapUseText".
    Label& label = MakeLabel(engine, captionName.empty() ? name + "Label" : captionName,
                             face.gameObject(), {0.f, 0.f}, size, 70.f, caption);
    label.color = Color::white();
    // Lets a builder store the caption straight in a Popup field, for text that is empty here or
    // restyled afterwards.
    if (captionOut)
        *captionOut = &label;
    return button;
}

// A corner close button: the round red cross players know, no caption.
Button& MakeCloseButton(Engine& engine, const std::string& name, GameObject& parent) {
    Image& face =
        MakeImage(engine, name, parent, kCornerClosePos, kCornerCloseSize, Color::white(), "close");
    return face.gameObject().AddComponent<Button>();
}

// Holds references, so the names that the builders unpack from it stand for the live component and
// panel, not for copies.
struct PopupFrame {
    Popup& popup;
    GameObject& panel;
};

// The common frame of a popup: a dimmed backdrop that keeps clicks off the game, a panel and a
// title. Hidden until the controller opens it.
PopupFrame MakePopup(Engine& engine, GameObject& canvas, const std::string& name, PopupType type,
                     const std::string& title) {
    GameObject& root = Widgets::MakeDimmedScreen(engine, name, canvas);
    // The component sits on the backdrop, the parent of the panel, so popup.gameObject() is the
    // whole screen and switching it off hides everything below.
    Popup& popup = root.AddComponent<Popup>();
    popup.popupType = type;
    GameObject& panel = Widgets::MakePaperPanel(engine, name + "Panel", root, kPanelSize);
    MakeLabel(engine, name + "Title", panel, kTitlePos, kTitleSize, 90.f, title);
    // The builders go on adding widgets to the panel after this; they stay hidden because their
    // root is inactive.
    root.SetActive(false);
    return {popup, panel};
}

// The only builder that takes the refs, because the confetti is published there as well as in the
// popup.
Popup& BuildCongrats(Engine& engine, GameObject& canvas, PopupRefs& out) {
    auto [popup, panel] =
        MakePopup(engine, canvas, "CongratsPopup", PopupType::CONGRATS, "Food eaten!");
    popup.goldTextAd = &MakeLabel(engine, "CongratsGoldTextAd", panel, kBodyPos, kBodySize, 120.f);
    Button& collect =
        MakeButton(engine, "CongratsCollectButton", panel, kPrimaryPos, kButtonSize, kPrimaryColor,
                   "Collect", &popup.collectText, "CongratsCollectText");
    popup.collectButton = &collect;
    // Kept in the popup as an object of its own; the welcome and trap popups have the same icon
    // but store no pointer to it.
    popup.collectButtonAdImg = &MakeImage(engine, "CongratsCollectAdIcon", collect.gameObject(),
                                          kAdIconPos, kAdIconSize, kOfferIconColor, "offer_star")
                                    .gameObject();
    // The plain amount is the close button's caption: closing takes it.
    popup.closeButton =
        &MakeButton(engine, "CongratsCloseButton", panel, kSecondaryPos, kButtonSize,
                    kSecondaryColor, "", &popup.goldTextNormal, "CongratsGoldTextNormal");
    // Closing is the lesser choice: plain text in the panel's brown, not a second button.
    popup.closeButton->GetComponent<Image>()->color = Color{0.f, 0.f, 0.f, 0.f};
    // goldTextNormal was set by MakeButton through captionOut, so this must follow that call. It
    // replaces the white, size 70 caption style, made for a coloured face that is now transparent.
    popup.goldTextNormal->color = kCloseTextColor;
    popup.goldTextNormal->fontSize = 60.f;

    // Hung on the popup's root rather than its panel, so it can span the full 1440 canvas width
    // while the panel is 1200 wide. It still goes inactive with the popup.
    GameObject& confettiObject =
        MakeRect(engine, "CongratsConfetti", popup.gameObject(), {0.f, 600.f}, {1440.f, 200.f});
    ParticleSystem& confetti = confettiObject.AddComponent<ParticleSystem>();
    confetti.inInterface = true;
    confetti.duration = 1.5f;
    confetti.lifetime = 2.f;
    confetti.emissionRate = 120.f;
    confetti.startSize = 0.05f;
    confetti.startSpeed = 1.5f;
    confetti.startColor = Color::FromBytes(255, 196, 40);
    // Keeps the burst moving even when the game's time is slowed or stopped.
    confetti.useUnscaledTime = true;
    popup.confettiParticle2 = &confetti;
    out.confetti = &confetti;
    return popup;
}

Popup& BuildWelcome(Engine& engine, GameObject& canvas) {
    auto [popup, panel] =
        MakePopup(engine, canvas, "WelcomePopup", PopupType::WELCOME, "Welcome back!");
    // The two gold texts trade places compared with the congrats popup: here the plain amount is
    // the body text and the ad amount is the collect button's caption.
    popup.goldTextNormal =
        &MakeLabel(engine, "WelcomeGoldTextNormal", panel, kBodyPos, kBodySize, 80.f);
    Button& collect = MakeButton(engine, "WelcomeCollectButton", panel, kPrimaryPos, kButtonSize,
                                 kPrimaryColor, "", &popup.goldTextAd, "WelcomeGoldTextAd");
    popup.collectButton = &collect;
    MakeImage(engine, "WelcomeCollectAdIcon", collect.gameObject(), kAdIconPos, kAdIconSize,
              kOfferIconColor, "offer_star");
    popup.closeButton = &MakeButton(engine, "WelcomeCloseButton", panel, kSecondaryPos, kButtonSize,
                                    kSecondaryColor, "Claim");
    return popup;
}

// Here the primary button uses a trap and the collect button, with the ad icon, takes the second
// place. That leaves no room for a closing choice below, so closing goes to the corner cross. No
// gold text is set.
Popup& BuildTrap(Engine& engine, GameObject& canvas) {
    auto [popup, panel] = MakePopup(engine, canvas, "TrapPopup", PopupType::TRAP, "AntEater!");
    popup.trapInfoText = &MakeLabel(engine, "TrapInfoText", panel, kBodyPos, kBodySize, 64.f);
    popup.trapUseButton = &MakeButton(engine, "TrapUseButton", panel, kPrimaryPos, kButtonSize,
                                      kPrimaryColor, "", &popup.trapUseText, "TrapUseText");
    Button& collect = MakeButton(engine, "TrapCollectButton", panel, kSecondaryPos, kButtonSize,
                                 kSecondaryColor, "Free trap");
    popup.collectButton = &collect;
    MakeImage(engine, "TrapCollectAdIcon", collect.gameObject(), kAdIconPos, kAdIconSize,
              kOfferIconColor, "offer_star");
    popup.closeButton = &MakeCloseButton(engine, "TrapCloseButton", panel);
    return popup;
}

// Kinds that exist only as records: never opened by the game, they carry the boost timer that
// the reward dispatch starts, and the chest gold reward.
Popup& BuildRecordPopup(Engine& engine, GameObject& canvas, const std::string& prefix,
                        PopupType type, int triggerTimeId, const std::string& title) {
    // Object names grow from the prefix: "Gold2x" gives "Gold2xPopup", "Gold2xPopupPanel" and
    // "Gold2xCollectButton". Each prefix must therefore be distinct to keep the names apart.
    auto [popup, panel] = MakePopup(engine, canvas, prefix + "Popup", type, title);
    popup.triggerTimeId = triggerTimeId;
    popup.collectButton = &MakeButton(engine, prefix + "CollectButton", panel, kPrimaryPos,
                                      kButtonSize, kPrimaryColor, "Collect");
    popup.closeButton = &MakeCloseButton(engine, prefix + "CloseButton", panel);
    return popup;
}

}  // namespace

void BuildPopups(Engine& engine, GameSceneRefs& refs) {
    PopupRefs& out = refs.popups;

    // Its own root object: being kept across loads keeps its whole tree. Awake runs once the
    // whole scene is built; until then a controller kept from an earlier scene is still the
    // published one, and this scene's copy will remove itself.
    AdController& ads = engine.CreateObject("AdController").AddComponent<AdController>();
    out.adController = AdController::instance ? AdController::instance : &ads;

    // Separate from the popup canvas. BuildRateUsPanel later puts the RateUs component on this
    // same object.
    GameObject& controllerObject = engine.CreateObject("PopupController");
    PopupController& controller = controllerObject.AddComponent<PopupController>();
    out.popupController = &controller;

    GameObject& canvasObject = engine.CreateObject("PopupCanvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    const Canvas* hudCanvas = refs.hud.canvas ? refs.hud.canvas->GetComponent<Canvas>() : nullptr;
    // Stays above the HUD even if its order is raised: a HUD at 10 gives 50, one at 60 gives 61,
    // and a missing HUD canvas gives 50.
    canvas.sortingOrder =
        std::max(kPopupCanvasSortingOrder, hudCanvas ? hudCanvas->sortingOrder + 1 : 0);
    canvasObject.AddComponent<RectTransform>().sizeDelta = {RectTransform::kCanvasWidth,
                                                            RectTransform::kCanvasHeight};
    out.canvas = &canvas;

    // The slot is the type's value, unchecked: it must be below 8, and a second popup of the same
    // type would silently replace the first.
    auto put = [&out](Popup& popup) { out.popups[static_cast<size_t>(popup.popupType)] = &popup; };
    put(BuildCongrats(engine, canvasObject, out));
    put(BuildRecordPopup(engine, canvasObject, "AntForce", PopupType::ANT_FORCE, kWorkerBoostTimer,
                         "Ant force"));
    put(BuildRecordPopup(engine, canvasObject, "Gold2x", PopupType::GOLD2X, kGoldBoostTimer,
                         "x2 Gold"));
    put(BuildRecordPopup(engine, canvasObject, "Speed2x", PopupType::SPEED2X, kSpeedBoostTimer,
                         "x2 Speed"));
    put(BuildTrap(engine, canvasObject));
    put(BuildWelcome(engine, canvasObject));
    put(BuildRecordPopup(engine, canvasObject, "Vip", PopupType::VIP, -1, "Chest"));

    // Must come after the last put, since the pointers are copied now. Positions are kept, so the
    // controller's list is also indexed by PopupType and includes the null at index 3.
    controller.popups.assign(out.popups.begin(), out.popups.end());
    controller.bottomButtonsArea = refs.hud.bottomButtonsArea;
    out.rateUs = &BuildRateUsPanel(engine, canvasObject, controllerObject);
    // Readable only once BuildRateUsPanel has returned, as that call sets the field.
    out.rateUsPanel = out.rateUs->rateUsPanel;
}

}  // namespace ac
