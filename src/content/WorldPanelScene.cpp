/*
 * Builds the world panel and the roadside decorations, and hands pointers to their parts to
 * UIController, World and HudRefs for use during play. BuildWorldPanel makes the panel, then calls
 * BuildEntry for each world id, which assembles one entry from the name, lock, offer and earnings
 * helpers. An entry starts out looking locked: its name, ribbon, buy button, earnings texts and
 * mark are inactive, and LockMark derives the padlock from the name's state. Entries and
 * decoration groups are appended in ascending id order, so lists that start empty can be indexed
 * by world id.
 */
#include "content/WorldPanelScene.h"

#include <string>

#include "content/HudScene.h"
#include "content/Shapes.h"
#include "content/Widgets.h"
#include "economy/UIController.h"
#include "economy/World.h"
#include "economy/WorldTable.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Renderer.h"
#include "platform/UIWidgets.h"

namespace ac {

namespace {

// Layout on the 1440 x 2560 reference canvas; positions are offsets of an element's centre from
// its parent's centre, y up.
constexpr Vec2 kPanelSize{RectTransform::kCanvasWidth, RectTransform::kCanvasHeight};
constexpr Vec2 kTitlePos{0.f, 1110.f};
constexpr Vec2 kTitleSize{900.f, 140.f};
constexpr Vec2 kCloseButtonPos{590.f, 1110.f};
constexpr Vec2 kCloseButtonSize{170.f, 170.f};
// Entry centres run down from here, one step per world: 760, 330, -100, -530, -960. A step of 430
// leaves 30 units between entries 400 high, and the fifth ends at -1160, above the canvas edge at
// -1280. A further entry at the same step would fall outside.
constexpr float kFirstEntryY = 760.f;
constexpr float kEntryStep = 430.f;
constexpr Vec2 kEntrySize{1320.f, 400.f};
constexpr Vec2 kIconPos{-510.f, 0.f};
constexpr Vec2 kIconSize{260.f, 260.f};
constexpr Vec2 kNamePos{-40.f, 110.f};
constexpr Vec2 kNameSize{760.f, 110.f};
constexpr Vec2 kLockPos{-40.f, 20.f};
constexpr Vec2 kLockSize{140.f, 140.f};
constexpr Vec2 kLockTextPos{-40.f, -100.f};
constexpr Vec2 kLockTextSize{760.f, 80.f};
// The ribbon spans x from -350 to 70 and the buy button from 110 to 570, so both fit side by side
// on one row. The lock text and the gain text use the same strip of the entry, so the parts of
// different states must not be active together.
constexpr Vec2 kRibbonPos{-140.f, -90.f};
constexpr Vec2 kRibbonSize{420.f, 110.f};
constexpr Vec2 kBuyPos{340.f, -90.f};
constexpr Vec2 kBuySize{460.f, 150.f};
constexpr Vec2 kAveragePos{-40.f, 10.f};
constexpr Vec2 kAverageSize{760.f, 80.f};
constexpr Vec2 kGainPos{-40.f, -90.f};
constexpr Vec2 kGainSize{760.f, 100.f};
// The same centre as the buy button: an entry can show one or the other, not both.
constexpr Vec2 kMarkPos{340.f, -90.f};
constexpr Vec2 kMarkSize{460.f, 120.f};

constexpr Color kTextColor = Color::white();
constexpr Color kPanelColor = Color::FromBytes(34, 26, 20);
constexpr Color kBuyColor = Color::FromBytes(92, 176, 72);
constexpr Color kRibbonColor = Color::FromBytes(250, 200, 60);
constexpr Color kMarkColor = Color::FromBytes(60, 130, 200);
constexpr Color kLockColor = Color::FromBytes(220, 220, 220);

using Widgets::MakeImage;
using Widgets::MakeRect;

// Labels of this panel stay on one line. With wrapping off, a text too long for its box is handled
// by the shrinking that Widgets::MakeLabel turns on. The colour comes last so that most calls can
// leave it at white.
Label& MakeLabel(Engine& engine, const std::string& name, GameObject& parent, Vec2 position,
                 Vec2 size, float fontSize, const std::string& text = {},
                 Color color = kTextColor) {
    return Widgets::MakeLabel(engine, name, parent, position, size, fontSize, color, text,
                              /*wordWrap=*/false);
}

// A locked entry shows a padlock: it is shown for as long as the world's name is not, the state
// the entry keeps until the world can be bought.
class LockMark : public Component {
public:
    // The object whose active flag is watched, not owned. While it is null the entry counts as not
    // locked and the padlock is hidden.
    GameObject* name = nullptr;
    void Update() override {
        const bool locked = name && !name->activeSelf();
        // Switches only on a change, so an update in a steady state makes no SetActive call.
        if (gameObject().activeSelf() != locked)
            gameObject().SetActive(locked);
    }
};

// Darker text for bright backgrounds (the sand and snow of the later worlds).
Color EntryColor(const WorldEntryData& data) {
    // The third ground colour, so the table needs at least three per world. BuildEntry uses it to
    // tint the entry's background; the label colours do not depend on it.
    return data.groundColors[2];
}

// The world's icon and name; the name shows once the world is no longer locked.
Label& BuildEntryName(Engine& engine, GameObject& entry, const std::string& prefix,
                      const WorldEntryData& data) {
    MakeImage(engine, prefix + "Icon", entry, kIconPos, kIconSize, Color::white(),
              std::string(data.icon));
    Label& name = MakeLabel(engine, prefix + "Name", entry, kNamePos, kNameSize, 86.f,
                            std::string(data.name));
    // Being inactive is what makes LockMark show the padlock, so activating the name is also what
    // unlocks the entry's look.
    name.gameObject().SetActive(false);
    return name;
}

// The icon and text hang under one plain rectangle as large as the entry, so switching that single
// object shows or hides both. The name label must already exist, because the mark keeps a pointer
// to its object.
void BuildLock(Engine& engine, GameObject& entry, const std::string& prefix, Label& name) {
    GameObject& lock = MakeRect(engine, prefix + "Lock", entry, {0.f, 0.f}, kEntrySize);
    MakeImage(engine, prefix + "LockIcon", lock, kLockPos, kLockSize, kLockColor, "lock");
    MakeLabel(engine, prefix + "LockText", lock, kLockTextPos, kLockTextSize, 54.f,
              "Finish the world before");
    lock.AddComponent<LockMark>().name = &name.gameObject();
}

// The ribbon of a world that has just become buyable, and its buy button with the price.
void BuildOffer(Engine& engine, GameObject& entry, const std::string& prefix, World& world) {
    Image& ribbon = MakeImage(engine, prefix + "UnlockArea", entry, kRibbonPos, kRibbonSize,
                              kRibbonColor, "panel_ribbon");
    // Dark text in place of the default white, which would be hard to read on the yellow ribbon.
    // As a child of the ribbon it appears and disappears with it.
    MakeLabel(engine, prefix + "UnlockAreaText", ribbon.gameObject(), {0.f, 0.f}, kRibbonSize, 60.f,
              "NEW WORLD", Color::FromBytes(60, 40, 20));
    ribbon.gameObject().SetActive(false);
    world.unlockArea = &ribbon.gameObject();

    Image& buy =
        MakeImage(engine, prefix + "BuyButton", entry, kBuyPos, kBuySize, kBuyColor, "button_buy");
    world.worldBuyButton = &buy.gameObject().AddComponent<Button>();
    // Starts both disabled and hidden, so two things have to change before it can be pressed: the
    // object must be activated and the button made interactable. No listener is attached here;
    // World gets the button through this pointer.
    world.worldBuyButton->interactable = false;
    world.worldBuyButtonText =
        &MakeLabel(engine, prefix + "BuyButtonText", buy.gameObject(), {0.f, 0.f}, kBuySize, 66.f);
    buy.gameObject().SetActive(false);
}

// What an owned world earns while the player is away, and the mark of the current world.
void BuildEarnings(Engine& engine, GameObject& entry, const std::string& prefix, World& world) {
    // This caption is fixed at build time, while the gain label below starts without text. They
    // are separate objects, so each has to be shown and hidden on its own.
    world.worldAverageText = &MakeLabel(engine, prefix + "AverageText", entry, kAveragePos,
                                        kAverageSize, 54.f, "Earns while you are away");
    world.worldAverageText->gameObject().SetActive(false);
    world.worldGainText = &MakeLabel(engine, prefix + "GainText", entry, kGainPos, kGainSize, 70.f);
    world.worldGainText->gameObject().SetActive(false);

    Image& mark =
        MakeImage(engine, prefix + "Mark", entry, kMarkPos, kMarkSize, kMarkColor, "panel_mark");
    MakeLabel(engine, prefix + "MarkText", mark.gameObject(), {0.f, 0.f}, kMarkSize, 58.f,
              "YOU ARE HERE");
    mark.gameObject().SetActive(false);
    world.worldMark = &mark.gameObject();
}

// The id is used unchecked as an index into the table and must lie in 0 to WorldCount - 1. It also
// fixes the object names and the height on the panel: id 2 gives the prefix "World2" and y = 760 -
// 2 * 430 = -100.
World& BuildEntry(Engine& engine, GameObject& panel, int id, UIController& ui) {
    const WorldEntryData& data = WorldTable::Entries[static_cast<size_t>(id)];
    const std::string prefix = "World" + std::to_string(id);
    const float y = kFirstEntryY - kEntryStep * static_cast<float>(id);
    Image& back =
        MakeImage(engine, prefix, panel, {0.f, y}, kEntrySize, EntryColor(data), "panel_world");
    GameObject& entry = back.gameObject();
    World& world = entry.AddComponent<World>();
    world.worldId = id;
    world.levelCount = data.levelCount;
    // The World component receives the whole list of ground colours, although the entry's own
    // background uses just one of them.
    world.groundColors.assign(data.groundColors.begin(), data.groundColors.end());

    // The entry itself is the button that moves to an owned world.
    Button& press = entry.AddComponent<Button>();
    // Pressing must stay off until the world is owned, since the listener below checks only that a
    // controller exists and not who owns the world.
    press.interactable = false;
    // Captures the id by value, because the parameter is gone by the time of a press. The
    // controller is looked up at that moment, and without one the press does nothing.
    press.AddListener([id] {
        if (UIController::instance)
            UIController::instance->LoadWorld(id);
    });
    world.worldButton = &press;

    // The name comes first because BuildLock needs its label to watch.
    Label& name = BuildEntryName(engine, entry, prefix, data);
    world.worldNameText = &name;
    BuildLock(engine, entry, prefix, name);
    BuildOffer(engine, entry, prefix, world);
    BuildEarnings(engine, entry, prefix, world);

    // Both lists grow by one per entry, so an icon and its world share an index. Adding to one
    // without the other would shift every later icon.
    ui.worlds.push_back(&world);
    ui.levelIcons.emplace_back(data.icon);
    return world;
}

// A few solid shapes of one colour, standing on the ground beside the road.
struct Piece {
    MeshShape shape;
    // The y of a piece resting on the ground is about half its height: a cactus 1.2 high stands at
    // 0.6. Raised parts sit higher, such as the cactus arm at 0.7 and the tree crowns at 1.2. The
    // x stays between 3.2 and 4.2 on either side, which keeps the road free.
    Vec3 position;
    Vec3 size;
    Color color;
};

constexpr Color kGrass = Color::FromBytes(88, 150, 60);
constexpr Color kFlower = Color::FromBytes(236, 110, 150);
constexpr Color kCactus = Color::FromBytes(70, 140, 80);
constexpr Color kSandstone = Color::FromBytes(196, 150, 96);
constexpr Color kLeaf = Color::FromBytes(40, 96, 44);
constexpr Color kTrunk = Color::FromBytes(96, 66, 40);
constexpr Color kRedRock = Color::FromBytes(150, 70, 44);
constexpr Color kDarkRock = Color::FromBytes(110, 56, 40);
constexpr Color kIce = Color::FromBytes(170, 214, 240);
constexpr Color kSnow = Color::FromBytes(250, 252, 255);

// The table is built on the first call and kept, so the returned reference stays valid. The world
// index is not checked.
const std::vector<Piece>& DecorationPieces(int world) {
    // One list per world, in id order. If WorldCount grows without a new list here, the added
    // world gets an empty one and its decoration group has no pieces.
    static const std::vector<Piece> kPieces[WorldTable::WorldCount] = {
        {{MeshShape::Cone, {-3.6f, 0.3f, 2.f}, {0.5f, 0.6f, 0.5f}, kGrass},
         {MeshShape::Cone, {-4.2f, 0.25f, 5.5f}, {0.4f, 0.5f, 0.4f}, kGrass},
         {MeshShape::Sphere, {-3.2f, 0.15f, 8.5f}, {0.3f, 0.3f, 0.3f}, kFlower},
         {MeshShape::Cone, {3.7f, 0.3f, 3.f}, {0.5f, 0.6f, 0.5f}, kGrass},
         {MeshShape::Sphere, {3.3f, 0.15f, 6.5f}, {0.3f, 0.3f, 0.3f}, kFlower},
         {MeshShape::Cone, {4.1f, 0.25f, 9.5f}, {0.4f, 0.5f, 0.4f}, kGrass}},
        {{MeshShape::Cylinder, {-3.8f, 0.6f, 3.f}, {0.35f, 1.2f, 0.35f}, kCactus},
         {MeshShape::Cylinder, {-3.45f, 0.7f, 3.f}, {0.2f, 0.5f, 0.2f}, kCactus},
         {MeshShape::Sphere, {-3.4f, 0.2f, 7.5f}, {0.8f, 0.4f, 0.6f}, kSandstone},
         {MeshShape::Cylinder, {3.9f, 0.5f, 6.f}, {0.3f, 1.f, 0.3f}, kCactus},
         {MeshShape::Sphere, {3.5f, 0.2f, 2.5f}, {0.7f, 0.35f, 0.6f}, kSandstone}},
        {{MeshShape::Cylinder, {-3.9f, 0.5f, 4.f}, {0.25f, 1.f, 0.25f}, kTrunk},
         {MeshShape::Sphere, {-3.9f, 1.2f, 4.f}, {1.1f, 0.9f, 1.1f}, kLeaf},
         {MeshShape::Sphere, {-3.4f, 0.3f, 8.f}, {0.8f, 0.6f, 0.8f}, kLeaf},
         {MeshShape::Cylinder, {3.9f, 0.5f, 7.f}, {0.25f, 1.f, 0.25f}, kTrunk},
         {MeshShape::Sphere, {3.9f, 1.2f, 7.f}, {1.1f, 0.9f, 1.1f}, kLeaf},
         {MeshShape::Sphere, {3.5f, 0.3f, 2.5f}, {0.8f, 0.6f, 0.8f}, kLeaf}},
        {{MeshShape::Box, {-3.8f, 0.4f, 3.5f}, {0.9f, 0.8f, 0.7f}, kRedRock},
         {MeshShape::Box, {-3.5f, 0.25f, 7.f}, {0.6f, 0.5f, 0.9f}, kDarkRock},
         {MeshShape::Box, {3.7f, 0.5f, 5.f}, {0.8f, 1.f, 0.8f}, kRedRock},
         {MeshShape::Box, {3.4f, 0.2f, 9.f}, {0.7f, 0.4f, 0.5f}, kDarkRock}},
        {{MeshShape::Box, {-3.7f, 0.35f, 3.f}, {0.7f, 0.7f, 0.7f}, kIce},
         {MeshShape::Sphere, {-3.4f, 0.2f, 7.f}, {1.f, 0.4f, 0.8f}, kSnow},
         {MeshShape::Box, {3.8f, 0.45f, 6.f}, {0.6f, 0.9f, 0.6f}, kIce},
         {MeshShape::Sphere, {3.4f, 0.2f, 2.5f}, {0.9f, 0.35f, 0.7f}, kSnow}},
    };
    return kPieces[world];
}

}  // namespace

void BuildWorldPanel(Engine& engine, GameObject& canvas, UIController& ui, HudRefs& hud) {
    // Closed: one canvas width to the left, where the HUD's slide starts from.
    Image& panelImage = MakeImage(engine, "WorldPanel", canvas, {-RectTransform::kCanvasWidth, 0.f},
                                  kPanelSize, kPanelColor, "panel_worlds");
    GameObject& panel = panelImage.gameObject();
    ui.worldPanel = &panel;
    MakeLabel(engine, "WorldPanelTitle", panel, kTitlePos, kTitleSize, 110.f, "WORLDS");
    // The round red cross of every close button, drawn whole by the sprite.
    Image& close = MakeImage(engine, "WorldPanelCloseButton", panel, kCloseButtonPos,
                             kCloseButtonSize, Color::white(), "close_button");
    ui.worldPanelCloseButton = &close.gameObject().AddComponent<Button>();
    ui.worldPanelCloseButton->AddListener([] {
        // A toggle on a closed panel would open it, so the press counts only while the panel is
        // open.
        if (UIController::instance && UIController::instance->IsWorldPanelOpen())
            UIController::instance->ToggleWorldPanel();
    });
    for (int id = 0; id < WorldTable::WorldCount; ++id)
        BuildEntry(engine, panel, id, ui);
    // Has to follow the loop: before it, the entries built here are not yet in the list.
    hud.worlds = ui.worlds;
}

// Creates one parent object per world with its pieces below it, named like "Decoration2_0", so a
// whole set is switched through the parent alone.
void BuildDecorations(Engine& engine, UIController& ui) {
    for (int id = 0; id < WorldTable::WorldCount; ++id) {
        GameObject& group = engine.CreateObject("Decoration" + std::to_string(id));
        int n = 0;
        for (const Piece& p : DecorationPieces(id)) {
            GameObject& piece = engine.CreateObject(
                "Decoration" + std::to_string(id) + "_" + std::to_string(n++), &group.transform());
            piece.transform().SetPosition(p.position);
            AddShape(piece, p.shape, p.size, p.color);
        }
        // Shown by the HUD's start for the current world only.
        group.SetActive(false);
        // Inactive groups are listed too, which keeps the position in the list equal to the world
        // id.
        ui.Decorations.push_back(&group);
    }
}

}  // namespace ac
