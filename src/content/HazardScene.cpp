/*
 * Builds the hazards and rewards of the game scene out of primitive shapes and keyframed clips:
 * the ant eater with its canvas, the lost-ant marker, the two chests and the typewriter object.
 * BuildHazards is the entry; it creates the objects, hands their components pointers to the parts,
 * and records the ant eater and the chest controller in refs.colony. Clips reach parts by object
 * name, so a renamed part needs its tracks renamed too. Clip events call back into the component
 * that owns the animation, which ties gameplay steps to moments of the motion. refs.hud has to be
 * filled beforehand, and whatever needs a missing canvas or UI controller is left out.
 */
#include "content/HazardScene.h"

#include <memory>
#include <string>

#include "colony/TargetController.h"
#include "content/GameSceneRefs.h"
#include "content/ScreenAnchor.h"
#include "content/Shapes.h"
#include "content/Widgets.h"
#include "economy/UIController.h"
#include "hazards/AntEater.h"
#include "hazards/Chest.h"
#include "hazards/ChestController.h"
#include "hazards/TextTyper.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/RectTransform.h"
#include "platform/Renderer.h"
#include "platform/UIWidgets.h"

namespace ac {

namespace {

using namespace HazardLayout;
using namespace Widgets;

constexpr Color kFur = Color::FromBytes(120, 104, 92);
constexpr Color kFurDark = Color::FromBytes(70, 60, 54);
constexpr Color kStripe = Color::FromBytes(30, 26, 24);
constexpr Color kStripeLight = Color::FromBytes(226, 216, 196);
constexpr Color kCarrierColor = Color::FromBytes(40, 26, 20);
constexpr Color kWood = Color::FromBytes(150, 96, 44);
constexpr Color kGold = Color::FromBytes(255, 200, 40);
constexpr Color kSteel = Color::FromBytes(170, 176, 186);
constexpr Color kSteelDark = Color::FromBytes(80, 84, 92);

// Canvas units.
constexpr Vec2 kEaterCanvasSize{560.f, 300.f};
constexpr Vec2 kEaterIconPos{-200.f, 0.f};
constexpr Vec2 kEaterIconSize{130.f, 130.f};
constexpr Vec2 kEaterTextPos{70.f, 0.f};
constexpr Vec2 kEaterTextSize{400.f, 280.f};
constexpr float kEaterTagUnit = 8.f;  // canvas units per size unit of the warning's texts
constexpr Vec2 kMarkerSize{110.f, 110.f};
// Slightly less than the marker's width of 110, so neighbouring markers overlap by 10 units at
// full scale.
constexpr float kMarkerSpacing = 100.f;
constexpr Vec2 kMarkerParentPos{-560.f, -600.f};
constexpr Vec2 kChestLabelSize{300.f, 150.f};
// Applied to the chest's root, so every size and offset of the chest's parts below is given before
// this scaling.
constexpr float kChestScale = 1.7f;
constexpr Vec2 kChestTextPos{0.f, 45.f};
constexpr Vec2 kChestTextSize{300.f, 80.f};
constexpr Vec2 kChestSliderPos{0.f, -40.f};
constexpr Vec2 kChestSliderSize{220.f, 30.f};

// Creates a named child at a position in the parent's space and gives it a shape. Positions
// therefore add up along the chain: a part of the head is placed from the head's centre, and
// follows it when a clip moves the head.
GameObject& Part(Engine& engine, GameObject& parent, const char* name, const Vec3& position,
                 MeshShape shape, const Vec3& size, const Color& color, const Vec3& euler = {}) {
    GameObject& g = engine.CreateObject(name, &parent.transform());
    g.transform().SetLocalPosition(position);
    // The rotation is written only when an angle is given; otherwise the object keeps the one it
    // was created with.
    if (euler.x != 0.f || euler.y != 0.f || euler.z != 0.f)
        g.transform().SetLocalRotation(Quat::Euler(euler));
    AddShape(g, shape, size, color);
    return g;
}

// The path leads from the animated object down to the part, with slashes between names, as in
// "Trap/JawL". An empty path means the object that carries the animator.
AnimationTrack Track(const std::string& path, AnimationTrack::Property property,
                     std::vector<AnimationTrack::Key> keys) {
    AnimationTrack t;
    t.path = path;
    t.property = property;
    t.keys = std::move(keys);
    return t;
}

using P = AnimationTrack::Property;

// ---- the ant eater ----------------------------------------------------------------------------

// A giant anteater, snout toward the nest (-x): a long tapering snout on a small head, a deep
// body with the dark shoulder stripe, four legs and a large bushy tail held low behind.
void BuildAntEaterModel(Engine& engine, GameObject& eater) {
    GameObject& body = Part(engine, eater, "Body", {0.f, 0.62f, 0.f}, MeshShape::Sphere,
                            {1.5f, 0.72f, 0.66f}, kFur);
    Part(engine, body, "ShoulderStripe", {-0.28f, 0.02f, 0.f}, MeshShape::Box, {0.18f, 0.7f, 0.68f},
         kStripe, {0.f, 0.f, -25.f});
    Part(engine, body, "StripeEdge", {-0.4f, 0.04f, 0.f}, MeshShape::Box, {0.08f, 0.66f, 0.64f},
         kStripeLight, {0.f, 0.f, -25.f});
    GameObject& head = Part(engine, eater, "Head", {-0.82f, 0.78f, 0.f}, MeshShape::Sphere,
                            {0.42f, 0.34f, 0.32f}, kFur);
    Part(engine, head, "Snout", {-0.48f, -0.08f, 0.f}, MeshShape::Box, {0.72f, 0.13f, 0.13f},
         kFurDark, {0.f, 0.f, 12.f});
    Part(engine, head, "SnoutTip", {-0.86f, -0.17f, 0.f}, MeshShape::Sphere, {0.1f, 0.08f, 0.08f},
         kStripe);
    Part(engine, head, "Tongue", {-0.96f, -0.22f, 0.f}, MeshShape::Box, {0.001f, 0.001f, 0.001f},
         Color::FromBytes(220, 80, 110), {0.f, 0.f, 12.f});
    Part(engine, head, "EyeL", {-0.08f, 0.07f, -0.15f}, MeshShape::Sphere, {0.06f, 0.06f, 0.04f},
         kStripe);
    Part(engine, head, "EyeR", {-0.08f, 0.07f, 0.15f}, MeshShape::Sphere, {0.06f, 0.06f, 0.04f},
         kStripe);
    Part(engine, head, "Ear", {0.12f, 0.16f, 0.f}, MeshShape::Sphere, {0.1f, 0.1f, 0.22f},
         kFurDark);
    const char* legs[] = {"LegFL", "LegFR", "LegBL", "LegBR"};
    for (int i = 0; i < 4; ++i) {
        // The first two legs are the front pair, toward the snout at -x, and odd indices go to the
        // +z side. Index 2, "LegBL", gets x 0.45 and z -0.24.
        const float x = i < 2 ? -0.45f : 0.45f;
        const float z = (i % 2) ? 0.24f : -0.24f;
        // The centre is at 0.28, half of the leg's height of 0.56, so the leg ends at y 0, the
        // level the animal stands on.
        GameObject& leg = Part(engine, eater, legs[i], {x, 0.28f, z}, MeshShape::Cylinder,
                               {0.16f, 0.56f, 0.16f}, i < 2 ? kStripeLight : kFurDark);
        Part(engine, leg, "Paw", {-0.05f, -0.27f, 0.f}, MeshShape::Box, {0.24f, 0.06f, 0.16f},
             kStripe);
    }
    GameObject& tail = Part(engine, eater, "Tail", {1.05f, 0.72f, 0.f}, MeshShape::Sphere,
                            {1.0f, 0.62f, 0.3f}, kFurDark, {0.f, 0.f, -20.f});
    Part(engine, tail, "TailTip", {0.42f, -0.12f, 0.f}, MeshShape::Sphere, {0.5f, 0.4f, 0.24f},
         kFurDark);
    // The core is a child of the wide oval, so both move as one with the ant eater.
    GameObject& shadow = engine.CreateObject("Shadow", &eater.transform());
    shadow.transform().SetLocalPosition({0.f, 0.01f, 0.f});
    // A soft oval like the ants' own: a faint wide one and a darker core (a flat cylinder shows
    // only its round top).
    AddShape(shadow, MeshShape::Cylinder, {3.2f, 0.f, 0.9f}, Color(0.f, 0.f, 0.f, 0.14f));
    GameObject& core = engine.CreateObject("ShadowCore", &shadow.transform());
    AddShape(core, MeshShape::Cylinder, {2.4f, 0.f, 0.6f}, Color(0.f, 0.f, 0.f, 0.2f));

    // The trap under the front paws: a steel plate with two hinged jaws. It is drawn only while
    // "TrapAnimation" plays (scale 0 otherwise), lying open, then snapping shut.
    GameObject& trap = engine.CreateObject("Trap", &eater.transform());
    // The front legs stand at x -0.45 with their paws 0.05 further forward, which gives the -0.5
    // of the trap's offset. Being a child of the ant eater, the trap also travels with it.
    trap.transform().SetLocalPosition(kTrapOffset);
    trap.transform().SetLocalScale(Vec3::zero());
    Part(engine, trap, "Plate", {0.f, 0.03f, 0.f}, MeshShape::Cylinder, {0.9f, 0.06f, 0.9f},
         kSteelDark);
    // Each jaw hangs on an empty pivot at the middle of the plate. The jaw is 0.48 deep and
    // shifted by 0.24, so its inner edge lies on the pivot's axis, and turning the pivot swings it
    // like a hinge. Turning the jaw itself would spin it around its own centre.
    GameObject& jawL = engine.CreateObject("JawL", &trap.transform());
    jawL.transform().SetLocalPosition({0.f, 0.07f, 0.f});
    Part(engine, jawL, "Jaw", {0.f, 0.f, -0.24f}, MeshShape::Box, {0.86f, 0.05f, 0.48f}, kSteel);
    GameObject& jawR = engine.CreateObject("JawR", &trap.transform());
    jawR.transform().SetLocalPosition({0.f, 0.07f, 0.f});
    Part(engine, jawR, "Jaw", {0.f, 0.f, 0.24f}, MeshShape::Box, {0.86f, 0.05f, 0.48f}, kSteel);
}

// Turns pairs of time and vector into keys. The third member of a key is its colour, which stays
// at the default because these tracks drive positions, angles and scales.
std::vector<AnimationTrack::Key> Keys(std::initializer_list<std::pair<float, Vec3>> keys) {
    std::vector<AnimationTrack::Key> out;
    for (const auto& [t, v] : keys)
        out.push_back({t, v, {}});
    return out;
}

// The arrival (the default state, played whenever the ant eater is activated): it walks in from
// the right, stops, rears its head and roars. "Threat" then sways the snout until an answer.
// "EatingA": the snout lunges at the nest three times, the ants are caught, the colony is let go
// and it leaves. "TrapAnimation": the trap snaps, it jolts and backs away off the field.
// The head's poses, in the ant eater's own space.
constexpr Vec3 kHeadUp{-0.82f, 0.95f, 0.f};
constexpr Vec3 kHeadRest{-0.82f, 0.78f, 0.f};
constexpr Vec3 kHeadDown{-1.05f, 0.5f, 0.f};

// The ant eater has no parent, so the root's local positions are world positions. It covers the
// 4.8 units from entry to stand in 1.3 s and only then lifts its head, which is highest at 1.6 s.
// The events keep a reference to the component, so the clip is good for this one ant eater only.
AnimationClip ArrivalClip(AntEater& eater) {
    AnimationClip arrival{"AntEaterArrival", 2.0f, false, {}, {}};
    arrival.tracks.push_back(
        Track("", P::LocalPosition, Keys({{0.f, kAntEaterEntry}, {1.3f, kAntEaterPosition}})));
    arrival.tracks.push_back(
        Track("Head", P::LocalPosition,
              Keys({{0.f, kHeadRest}, {1.3f, kHeadRest}, {1.6f, kHeadUp}, {2.0f, kHeadRest}})));
    arrival.tracks.push_back(Track(
        "Tongue", P::LocalScale,
        Keys({{1.4f, {1.f, 1.f, 1.f}}, {1.6f, {400.f, 20.f, 20.f}}, {1.9f, {1.f, 1.f, 1.f}}})));
    // A single key holds the value for the whole clip. It is needed because TrapClip leaves the
    // trap at full scale, and without it the trap would be seen on the next visit.
    arrival.tracks.push_back(Track("Trap", P::LocalScale, Keys({{0.f, Vec3::zero()}})));
    // The roar starts as the head begins to rise, and the guidance follows 0.1 s later, both after
    // the walk has ended at 1.3 s.
    arrival.events.push_back({1.4f, [&eater] { eater.PlayAntEaterRoarSound(); }});
    arrival.events.push_back({1.5f, [&eater] { eater.TriggerGuidanceCanvas(); }});
    return arrival;
}

// Loops without a jump because the first and last head angles are both -10 degrees. It has no
// events and so needs no reference to the ant eater.
AnimationClip ThreatClip() {
    AnimationClip threat{"AntEaterThreat", 1.6f, true, {}, {}};
    threat.tracks.push_back(Track("", P::LocalPosition, Keys({{0.f, kAntEaterPosition}})));
    threat.tracks.push_back(Track(
        "Head", P::LocalEuler,
        Keys({{0.f, {0.f, -10.f, 0.f}}, {0.8f, {0.f, 10.f, 0.f}}, {1.6f, {0.f, -10.f, 0.f}}})));
    return threat;
}

// The head is down at 0.3, 0.9 and 1.5 s, and each of these moments has its eating sound. The body
// stays at its stand until 3.2 s, then covers the whole way back in 0.8 s, quicker than it came.
AnimationClip EatingClip(AntEater& eater) {
    const Vec3 home = kAntEaterPosition;
    AnimationClip eating{"EatingA", 4.0f, false, {}, {}};
    eating.tracks.push_back(
        Track("", P::LocalPosition, Keys({{0.f, home}, {3.2f, home}, {4.0f, kAntEaterEntry}})));
    eating.tracks.push_back(Track("Head", P::LocalPosition,
                                  Keys({{0.f, kHeadRest},
                                        {0.3f, kHeadDown},
                                        {0.6f, kHeadRest},
                                        {0.9f, kHeadDown},
                                        {1.2f, kHeadRest},
                                        {1.5f, kHeadDown},
                                        {1.8f, kHeadRest}})));
    eating.tracks.push_back(Track("Tongue", P::LocalScale,
                                  Keys({{0.2f, {1.f, 1.f, 1.f}},
                                        {0.35f, {500.f, 20.f, 20.f}},
                                        {0.6f, {1.f, 1.f, 1.f}},
                                        {0.8f, {1.f, 1.f, 1.f}},
                                        {0.95f, {500.f, 20.f, 20.f}},
                                        {1.2f, {1.f, 1.f, 1.f}}})));
    eating.tracks.push_back(Track("Trap", P::LocalScale, Keys({{0.f, Vec3::zero()}})));
    eating.events.push_back({0.3f, [&eater] { eater.PlayAntEaterEatSound(); }});
    // Called once in the clip, just after the first lunge has reached its lowest point and not at
    // the two later ones.
    eating.events.push_back({0.35f, [&eater] { eater.CatchAntRandomly(); }});
    eating.events.push_back({0.9f, [&eater] { eater.PlayAntEaterEatSound(); }});
    eating.events.push_back({1.5f, [&eater] { eater.PlayAntEaterEatSound(); }});
    // Runs at 2.4 s, after the last lunge has ended at 1.8 s and before the ant eater starts to
    // leave at 3.2 s.
    eating.events.push_back({2.4f, [&eater] { eater.InitAnts(); }});
    // Falls on the clip's last moment, when the walk has reached the entry point off the screen,
    // so the animal does not vanish in view. A longer walk needs this time moved with it.
    eating.events.push_back({4.0f, [&eater] { eater.DeactivateObject(); }});
    return eating;
}

// The snap and the jolt share the first 0.1 s, so the animal leaps as the jaws close. It lands at
// 0.25 s, stands until 0.6 s and then backs off for 1.4 s.
AnimationClip TrapClip(AntEater& eater) {
    const Vec3 home = kAntEaterPosition;
    AnimationClip trap{"TrapAnimation", 2.0f, false, {}, {}};
    // The jolt is given in the animal's own units and must be scaled by hand, because a root
    // position is not affected by the root's own scale: 0.25 times 0.4 lifts it by 0.1 world
    // units.
    trap.tracks.push_back(Track("", P::LocalPosition,
                                Keys({{0.f, home},
                                      {0.1f, home + Vec3(0.f, 0.25f * kAntEaterScale, 0.f)},
                                      {0.25f, home},
                                      {0.6f, home},
                                      {2.0f, kAntEaterEntry}})));
    // Tips one way, then half as far the other way, and ends level at 0.4 s, before the retreat
    // begins. The last key matters for the next visit too, as the arrival does not write the
    // root's rotation.
    trap.tracks.push_back(Track("", P::LocalEuler,
                                Keys({{0.f, {0.f, 0.f, 0.f}},
                                      {0.1f, {0.f, 0.f, -12.f}},
                                      {0.25f, {0.f, 0.f, 6.f}},
                                      {0.4f, {0.f, 0.f, 0.f}}})));
    trap.tracks.push_back(Track("Trap", P::LocalScale, Keys({{0.f, Vec3::one()}})));
    // The two jaws turn by opposite angles about the same axis, since they lie on opposite sides
    // of it; equal signs would push one of them down through the plate.
    trap.tracks.push_back(Track("Trap/JawL", P::LocalEuler,
                                Keys({{0.f, {0.f, 0.f, 0.f}}, {0.1f, {80.f, 0.f, 0.f}}})));
    trap.tracks.push_back(Track("Trap/JawR", P::LocalEuler,
                                Keys({{0.f, {0.f, 0.f, 0.f}}, {0.1f, {-80.f, 0.f, 0.f}}})));
    trap.events.push_back({2.0f, [&eater] { eater.DeactivateObject(); }});
    return trap;
}

// Makes a new controller for each ant eater, because the events inside its clips are bound to that
// one component. The last field of a state names the one that follows: the arrival goes on to
// "Threat", while the eating and trap states need no successor, as their last event deactivates
// the object. Their names come from AntEater's constants, so that both sides use the same text.
AnimatorControllerRef AntEaterAnimations(AntEater& eater) {
    auto c = std::make_shared<AnimatorController>();
    c->states = {AnimatorState{"Arrival", ArrivalClip(eater), 1.f, "Threat"},
                 AnimatorState{"Threat", ThreatClip(), 1.f, {}},
                 AnimatorState{AntEater::kEatingState, EatingClip(eater), 1.f, {}},
                 AnimatorState{AntEater::kTrapState, TrapClip(eater), 1.f, {}}};
    return c;
}

// The canvas over the ant eater: the warn or smile image and the label.
void BuildAntEaterCanvas(Engine& engine, GameObject& hudCanvas, GameObject& eaterObject,
                         AntEater& eater) {
    // The panel belongs to the HUD canvas and not to the ant eater, so deactivating the animal
    // does not hide it; it has an active flag of its own. The ScreenAnchor ties its place to the
    // animal's transform.
    Image& panel = MakeImage(engine, "AntEaterCanvas", hudCanvas, {0.f, 0.f}, kEaterCanvasSize,
                             Color(1.f, 1.f, 1.f, 0.92f), "panel");
    panel.raycastTarget = false;
    ScreenAnchor& anchor = panel.gameObject().AddComponent<ScreenAnchor>();
    anchor.target = &eaterObject.transform();
    anchor.offset = {0.f, 1.f, 0.f};
    Image& warn = MakeImage(engine, "WarnImage", panel.gameObject(), kEaterIconPos, kEaterIconSize,
                            Color::FromBytes(230, 50, 40), "warn_star");
    Image& smile = MakeImage(engine, "SmileImage", panel.gameObject(), kEaterIconPos,
                             kEaterIconSize, Color::FromBytes(250, 200, 40), "smile_round");
    // Neither the panel nor the two images take pointer hits, so they do not block what lies
    // beneath them.
    warn.raycastTarget = false;
    smile.raycastTarget = false;
    // Both images share one place and size, so only one may be active at a time. The warning is
    // the one that starts active.
    smile.gameObject().SetActive(false);
    // The base size is 6 units of 8, which is 48 canvas units. With the same unit for the size
    // tags, a title of 8 comes out at 64 and a count of 7 at 56.
    Label& text = MakeLabel(engine, "AntEaterWarnText", panel.gameObject(), kEaterTextPos,
                            kEaterTextSize, 6.f * kEaterTagUnit, Color::FromBytes(40, 30, 24));
    // Its texts size the title 8 and the count 7 against a body of 6.
    text.sizeTagUnit = kEaterTagUnit;
    text.shrinkToFit = true;
    eater.AntEaterCanvas = &panel.gameObject();
    eater.WarnImage = &warn.gameObject();
    eater.SmileImage = &smile.gameObject();
    eater.AntEaterWarnText = &text;
    panel.gameObject().SetActive(false);
}

// Spreads the lost-ant markers side by side under their parent, newest furthest right.
class MarkerSpread : public Component {
public:
    // The place is worked out in Start because the template builds the marker without a parent,
    // and the index among siblings means nothing before it has one.
    void Start() override {
        RectTransform* rect = GetComponent<RectTransform>();
        Transform* parent = transform().parent();
        if (!rect || !parent)
            return;
        // Counts the siblings that come before this marker. The place is fixed once, so markers
        // already shown do not shift when an older one is destroyed.
        int index = 0;
        for (Transform* sibling : parent->children()) {
            if (sibling == &transform())
                break;
            ++index;
        }
        // Wraps after eight: index 3 stands at 300, index 7 at 700, and index 8 is back at 0 over
        // the first place.
        rect->anchoredPosition = {kMarkerSpacing * float(index % 8), 0.f};
    }
};

// ---- the chests -------------------------------------------------------------------------------

AnimationTrack LegSwing(const std::string& leg, float phase) {
    // The legs stick out sideways along z, so turning them about y sweeps them forward and back. A
    // phase of -1 mirrors the swing: that leg starts at -25 degrees while the other starts at 25.
    // Equal first and last keys let the 0.3 s cycle repeat smoothly.
    return Track(leg, P::LocalEuler,
                 Keys({{0.f, {0.f, 25.f * phase, 0.f}},
                       {0.15f, {0.f, -25.f * phase, 0.f}},
                       {0.3f, {0.f, 25.f * phase, 0.f}}}));
}

// One controller is made on the first call and shared by all carriers. That works because the walk
// has no events and so refers to no particular ant; the chest and ant eater controllers cannot be
// shared this way.
AnimatorControllerRef CarrierAnimations() {
    static const AnimatorControllerRef controller = [] {
        auto c = std::make_shared<AnimatorController>();
        AnimationClip walk{"CarrierWalk", 0.3f, true, {}, {}};
        walk.tracks.push_back(LegSwing("LegL", 1.f));
        walk.tracks.push_back(LegSwing("LegR", -1.f));
        c->states = {AnimatorState{"Walk", walk, 1.f, {}}};
        return c;
    }();
    return controller;
}

// A small ant under the chest, legs swinging while it walks.
Animator& BuildCarrier(Engine& engine, GameObject& chest, const char* name, const Vec3& at) {
    GameObject& ant = engine.CreateObject(name, &chest.transform());
    ant.transform().SetLocalPosition(at);
    Part(engine, ant, "Head", {0.12f, 0.05f, 0.f}, MeshShape::Sphere, {0.07f, 0.06f, 0.07f},
         kCarrierColor);
    Part(engine, ant, "Thorax", {0.03f, 0.05f, 0.f}, MeshShape::Sphere, {0.09f, 0.06f, 0.06f},
         kCarrierColor);
    Part(engine, ant, "Abdomen", {-0.09f, 0.06f, 0.f}, MeshShape::Sphere, {0.13f, 0.09f, 0.1f},
         kCarrierColor);
    Part(engine, ant, "LegL", {0.03f, 0.03f, -0.05f}, MeshShape::Box, {0.01f, 0.01f, 0.08f},
         kCarrierColor);
    Part(engine, ant, "LegR", {0.03f, 0.03f, 0.05f}, MeshShape::Box, {0.01f, 0.01f, 0.08f},
         kCarrierColor);
    // The walk's tracks look for "LegL" and "LegR" directly under the object that carries the
    // animator, so it has to sit on the ant and not on the chest.
    Animator& animator = ant.AddComponent<Animator>();
    animator.SetController(CarrierAnimations());
    return animator;
}

// The chest's move: "Default" rests; the move carries it from its resting place to where it
// stands and calls StartChestTimer on arrival.
AnimatorControllerRef ChestAnimations(Chest& chest, const Vec3& rest, const Vec3& stand) {
    auto c = std::make_shared<AnimatorController>();
    // Has no tracks, so the resting state writes nothing to the chest or its lid.
    AnimationClip idle{"Default", 1.f, true, {}, {}};
    // The clip and its state take their name from the side, so chestType has to be set on the
    // component before this function is called.
    const char* moveName = chest.chestType == ChestType::LEFT ? "ChestAnimLeft" : "ChestAnimRight";
    AnimationClip move{moveName, kChestCarrySeconds, false, {}, {}};
    move.tracks.push_back(
        Track("", P::LocalPosition, Keys({{0.f, rest}, {kChestCarrySeconds, stand}})));
    // The lid stays shut while the chest is carried and opens by 35 degrees in the last 0.3 s,
    // from 1.7 to 2.0 s with the present carry time. The carry time must stay above 0.3 s to keep
    // the keys in order.
    move.tracks.push_back(Track("Lid", P::LocalEuler,
                                Keys({{0.f, {0.f, 0.f, 0.f}},
                                      {kChestCarrySeconds - 0.3f, {0.f, 0.f, 0.f}},
                                      {kChestCarrySeconds, {-35.f, 0.f, 0.f}}})));
    // Set to the same constant as the last position key, so the timer starts when the chest stands
    // still, however long the carrying is made. The reference to the chest is why each chest gets
    // its own controller.
    move.events.push_back({kChestCarrySeconds, [&chest] { chest.StartChestTimer(); }});
    c->states = {AnimatorState{"Default", idle, 1.f, {}}, AnimatorState{moveName, move, 1.f, {}}};
    return c;
}

// What each reward shows inside the open chest, by reward index.
void BuildContents(Engine& engine, GameObject& chest, Chest& c) {
    GameObject& gold = engine.CreateObject("Contents_x2Gold", &chest.transform());
    gold.transform().SetLocalPosition({0.f, 0.34f, 0.f});
    Part(engine, gold, "Coin1", {-0.08f, 0.f, 0.f}, MeshShape::Cylinder, {0.16f, 0.04f, 0.16f},
         kGold);
    Part(engine, gold, "Coin2", {0.08f, 0.04f, 0.f}, MeshShape::Cylinder, {0.16f, 0.04f, 0.16f},
         kGold);
    GameObject& speed = engine.CreateObject("Contents_x2Speed", &chest.transform());
    speed.transform().SetLocalPosition({0.f, 0.34f, 0.f});
    Part(engine, speed, "Bolt", {0.f, 0.05f, 0.f}, MeshShape::Box, {0.08f, 0.24f, 0.06f},
         Color::FromBytes(80, 170, 255), {0.f, 0.f, 25.f});
    GameObject& force = engine.CreateObject("Contents_AntForce", &chest.transform());
    force.transform().SetLocalPosition({0.f, 0.34f, 0.f});
    // Spaces three ants evenly around the middle, at x -0.12, 0 and 0.12.
    for (int i = 0; i < 3; ++i) {
        Part(engine, force, "Ant", {-0.12f + 0.12f * float(i), 0.02f, 0.f}, MeshShape::Sphere,
             {0.09f, 0.07f, 0.07f}, Color::FromBytes(200, 40, 30));
    }
    GameObject& vip = engine.CreateObject("Contents_VIP", &chest.transform());
    vip.transform().SetLocalPosition({0.f, 0.34f, 0.f});
    Part(engine, vip, "GoldPile", {0.f, 0.f, 0.f}, MeshShape::Sphere, {0.34f, 0.14f, 0.24f}, kGold);
    Part(engine, vip, "Gem", {0.f, 0.08f, 0.f}, MeshShape::Sphere, {0.08f, 0.08f, 0.08f},
         Color::FromBytes(200, 60, 220));
    // The place in this list is the reward index: gold 0, speed 1, ant force 2, VIP 3. Changing
    // the order would show the wrong contents for a reward. All four share one spot in the chest
    // and start hidden.
    c.chestInsideObjects = {&gold, &speed, &force, &vip};
    for (GameObject* g : c.chestInsideObjects)
        g->SetActive(false);
}

// Builds one complete chest with its contents, carriers, collider, animation and label. The
// component is added first so that the later steps can store their pointers in it; the result
// refers to the component on the new object.
Chest& BuildChest(Engine& engine, GameObject& hudCanvas, const char* name, ChestType type,
                  const Vec3& rest, const Vec3& stand) {
    GameObject& chest = engine.CreateObject(name);
    // The chest has no parent, so this world position equals the first key of its move and the
    // carrying starts without a jump.
    chest.transform().SetPosition(rest);
    chest.transform().SetLocalScale(Vec3(kChestScale, kChestScale, kChestScale));
    Chest& c = chest.AddComponent<Chest>();
    c.chestType = type;
    GameObject& body =
        Part(engine, chest, "Body", {0.f, 0.27f, 0.f}, MeshShape::Box, {0.56f, 0.3f, 0.38f}, kWood);
    GameObject& lid = Part(engine, chest, "Lid", {0.f, 0.45f, -0.19f}, MeshShape::Box,
                           {0.58f, 0.08f, 0.4f}, kWood);
    Part(engine, body, "Band", {0.f, 0.f, 0.f}, MeshShape::Box, {0.6f, 0.06f, 0.4f},
         Color::FromBytes(90, 60, 30));
    Part(engine, body, "Lock", {0.f, 0.05f, -0.2f}, MeshShape::Box, {0.07f, 0.09f, 0.02f}, kGold);
    // The renderers are looked up on the objects Part has just given a shape. Only the body and
    // the lid are listed, so the band and the lock are not among the main renderers.
    c.chestMainRenderers = {body.GetComponent<Renderer>(), lid.GetComponent<Renderer>()};
    BuildContents(engine, chest, c);
    // The carriers stand at z -0.26 and 0.26, outside the body, which reaches only 0.19 to each
    // side, so they are not hidden inside the wood.
    c.antAnims = {&BuildCarrier(engine, chest, "CarrierFL", {-0.2f, 0.f, -0.26f}),
                  &BuildCarrier(engine, chest, "CarrierFR", {-0.2f, 0.f, 0.26f}),
                  &BuildCarrier(engine, chest, "CarrierBL", {0.2f, 0.f, -0.26f}),
                  &BuildCarrier(engine, chest, "CarrierBR", {0.2f, 0.f, 0.26f})};
    // The box is larger than the wooden body, 0.9 wide against 0.56, so a ray passing just beside
    // the wood still meets it. It starts disabled, and the component gets a pointer to it to
    // switch it.
    BoxCollider& col = chest.AddComponent<BoxCollider>();
    col.center = {0.f, 0.3f, 0.f};
    col.size = {0.9f, 0.8f, 0.8f};
    col.SetEnabled(false);
    c.col = &col;
    Animator& animator = chest.AddComponent<Animator>();
    animator.SetController(ChestAnimations(c, rest, stand));
    c.animator = &animator;

    // The label and the timer hang over the chest.
    GameObject& holder =
        MakeRect(engine, std::string(name) + "Label", hudCanvas, {0.f, 0.f}, kChestLabelSize);
    // The offset is multiplied by the chest's scale to keep the label above the enlarged chest:
    // 0.9 times 1.7 lifts it by 1.53.
    ScreenAnchor& anchor = holder.AddComponent<ScreenAnchor>();
    anchor.target = &chest.transform();
    anchor.offset = {0.f, 0.9f * kChestScale, 0.f};
    c.mainText = &MakeLabel(engine, std::string(name) + "Text", holder, kChestTextPos,
                            kChestTextSize, 54.f, Color::white());
    Image& back = MakeImage(engine, std::string(name) + "Timer", holder, kChestSliderPos,
                            kChestSliderSize, Color(0.f, 0.f, 0.f, 0.5f), "bar_back");
    back.raycastTarget = false;
    // The range runs from 0 to the length of the stay, so the value can be given in seconds
    // without conversion. It starts full.
    Slider& slider = back.gameObject().AddComponent<Slider>();
    slider.minValue = 0.f;
    slider.maxValue = Chest::kStaySeconds;
    slider.SetValue(Chest::kStaySeconds);
    Image& fill = MakeImage(engine, std::string(name) + "TimerFill", back.gameObject(), {0.f, 0.f},
                            kChestSliderSize, Color::FromBytes(120, 220, 90), "bar_fill");
    fill.raycastTarget = false;
    fill.fillMethod = Image::FillMethod::Horizontal;
    // Links the slider's value to the fill image; the slider and the image do not know each other
    // otherwise.
    SliderFill& sliderFill = back.gameObject().AddComponent<SliderFill>();
    sliderFill.slider = &slider;
    sliderFill.fill = &fill;
    // Hides only the timer bar. The holder and the text stay active, and the text starts out
    // empty.
    back.gameObject().SetActive(false);
    c.timerProgress = &slider;
    return c;
}

}  // namespace

// The template is made once and the same reference is returned on each call. Its builder captures
// nothing and takes the engine as an argument, so it is not tied to the engine of the first
// caller.
PrefabRef HazardTemplates::LostAntMarker() {
    static const PrefabRef marker = MakePrefab("ReduceAntImage", [](Engine& engine) {
        GameObject& root = engine.CreateObject("ReduceAntImage");
        RectTransform& rect = root.AddComponent<RectTransform>();
        rect.sizeDelta = kMarkerSize;
        Image& icon = root.AddComponent<Image>();
        icon.sprite = "ant_icon";
        icon.color = Color::FromBytes(220, 40, 30);
        icon.raycastTarget = false;
        Label& minus = MakeLabel(engine, "ReduceAntText", root, {0.f, -70.f}, {160.f, 70.f}, 50.f,
                                 Color::FromBytes(220, 40, 30), "-1");
        (void)minus;
        root.AddComponent<MarkerSpread>();
        // It pops up, stays a moment, fades and removes itself.
        auto c = std::make_shared<AnimatorController>();
        // The clip is built anew for each marker, since its last event holds a pointer to that
        // marker. The scale overshoots to 1.3 at 0.2 s and settles at 1 by 0.35 s.
        AnimationClip clip{"LostAnt", 1.6f, false, {}, {}};
        clip.tracks.push_back(Track("", P::LocalScale,
                                    Keys({{0.f, {0.2f, 0.2f, 0.2f}},
                                          {0.2f, {1.3f, 1.3f, 1.3f}},
                                          {0.35f, {1.f, 1.f, 1.f}}})));
        // With no path set, the track colours the marker's own image. The red holds until 1.0 s
        // and then only the alpha falls to 0 by 1.6 s; 0.86, 0.16 and 0.12 are the same red as
        // 220, 40 and 30 out of 255.
        AnimationTrack fade;
        fade.property = P::Color;
        fade.keys = {{0.f, {}, Color::FromBytes(220, 40, 30)},
                     {1.0f, {}, Color::FromBytes(220, 40, 30)},
                     {1.6f, {}, Color(0.86f, 0.16f, 0.12f, 0.f)}};
        clip.tracks.push_back(fade);
        GameObject* self = &root;
        // The raw pointer is good for as long as the event can fire, because the animator that
        // fires it sits on the very object it destroys.
        clip.events.push_back({1.6f, [self] { self->engine().Destroy(*self); }});
        c->states = {AnimatorState{"LostAnt", clip, 1.f, {}}};
        Animator& animator = root.AddComponent<Animator>();
        // Markers run on unscaled time, so they still fade and remove themselves while the game's
        // time is slowed or stopped. On scaled time they would pile up under their parent during a
        // pause.
        animator.useUnscaledTime = true;
        animator.SetController(c);
        return &root;
    });
    return marker;
}

// Needs refs.hud filled; writes the ant eater, its object and the chest controller into
// refs.colony. The canvas and the UI controller are each checked, so the function also runs with a
// bare HUD.
void BuildHazards(Engine& engine, GameSceneRefs& refs) {
    ColonyRefs& colony = refs.colony;
    GameObject* hudCanvas = refs.hud.canvas;

    engine.CreateObject("TextTyper").AddComponent<TextTyper>();

    GameObject& eaterObject = engine.CreateObject("AntEater");
    eaterObject.transform().SetPosition(kAntEaterPosition);
    eaterObject.transform().SetLocalScale(Vec3(kAntEaterScale, kAntEaterScale, kAntEaterScale));
    BuildAntEaterModel(engine, eaterObject);
    // The component has to exist before the controller is made, because the clip events take a
    // reference to it.
    AntEater& eater = eaterObject.AddComponent<AntEater>();
    Animator& eaterAnimator = eaterObject.AddComponent<Animator>();
    eaterAnimator.SetController(AntEaterAnimations(eater));
    eater.anim = &eaterAnimator;
    if (hudCanvas)
        BuildAntEaterCanvas(engine, *hudCanvas, eaterObject, eater);
    colony.antEater = &eater;
    colony.antEaterObject = &eaterObject;
    eaterObject.SetActive(false);  // hidden until it visits

    if (UIController* ui = refs.hud.uiController) {
        ui->ReduceAntImage = HazardTemplates::LostAntMarker();
        if (hudCanvas) {
            // The markers spread to the right from this rectangle: eight of them reach from x -560
            // to 140 on the canvas.
            ui->ReduceAntImageParent = &MakeRect(engine, "ReduceAntImageParent", *hudCanvas,
                                                 kMarkerParentPos, {kMarkerSize.x, kMarkerSize.y});
        }
    }

    ChestController& chests =
        engine.CreateObject("ChestController").AddComponent<ChestController>();
    // Four materials in the same order as the rewards' contents, with matching colours: gold,
    // blue, red and purple. Keep both lists in step.
    chests.chestMainMaterials = {Material{kGold, {}}, Material{Color::FromBytes(60, 140, 230), {}},
                                 Material{Color::FromBytes(200, 50, 40), {}},
                                 Material{Color::FromBytes(140, 60, 200), {}}};
    // Each chest hangs its label on the canvas, so without one no chest is built. The controller
    // is still recorded below, with an empty list of chests.
    if (hudCanvas) {
        Chest& left = BuildChest(engine, *hudCanvas, "LeftChest", ChestType::LEFT, kLeftChestRest,
                                 kLeftChestStand);
        Chest& right = BuildChest(engine, *hudCanvas, "RightChest", ChestType::RIGHT,
                                  kRightChestRest, kRightChestStand);
        // The first chest is the left one: the lesson chests rely on its untimed stay.
        chests.chests = {&left, &right};
    }
    colony.chestController = &chests;
}

}  // namespace ac
