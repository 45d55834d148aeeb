#include "content/ColonyScene.h"

#include <array>
#include <string>

#include "boosts/BoostController.h"
#include "boosts/ClickerController.h"
#include "colony/Bezier.h"
#include "colony/MoveAnt.h"
#include "colony/ParticleAutoDestroy.h"
#include "colony/PowerUpLookUp.h"
#include "colony/TargetController.h"
#include "content/FrameScene.h"
#include "content/GameSceneRefs.h"
#include "content/HazardScene.h"
#include "content/Shapes.h"
#include "economy/GameResources.h"
#include "hazards/AntEater.h"
#include "hazards/Chest.h"
#include "hazards/ChestController.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/ParticleSystem.h"
#include "platform/Physics.h"
#include "platform/Renderer.h"
#include "platform/SoundSynth.h"

namespace ac {

namespace {

using namespace ColonyLayout;

// Each world's colony has its own colour; the boosted ants are gold.
constexpr std::array<Color, kWorldCount> kAntColors = {
    Color::FromBytes(40, 26, 20), Color::FromBytes(120, 30, 24), Color::FromBytes(30, 30, 36),
    Color::FromBytes(70, 44, 20), Color::FromBytes(60, 20, 70)};
constexpr Color kBoostedAntColor = Color::FromBytes(230, 170, 30);
constexpr Color kCrumbColor = Color::FromBytes(92, 67, 42);

GameObject& Child(Engine& engine, GameObject& parent, const char* name, const Vec3& localPosition) {
    GameObject& g = engine.CreateObject(name, &parent.transform());
    g.transform().SetLocalPosition(localPosition);
    return g;
}

AnimationTrack LegSwing(const std::string& leg, float phase) {
    AnimationTrack t;
    t.path = leg;
    t.property = AnimationTrack::Property::LocalEuler;
    t.keys = {{0.f, {0.f, 25.f * phase, 0.f}, {}},
              {0.15f, {0.f, -25.f * phase, 0.f}, {}},
              {0.3f, {0.f, 25.f * phase, 0.f}, {}}};
    return t;
}

// "Default" (standing, the default state), "ANT-WALK" (legs swing) and "AntBite" (head bobs).
AnimatorControllerRef AntAnimations() {
    static const AnimatorControllerRef controller = [] {
        auto c = std::make_shared<AnimatorController>();
        AnimatorState idle{"Default", AnimationClip{"Default", 1.f, true, {}, {}}, 1.f, {}};
        AnimationClip walk{"ANT-WALK", 0.3f, true, {}, {}};
        const char* legs[] = {"LegL1", "LegL2", "LegL3", "LegR1", "LegR2", "LegR3"};
        for (int i = 0; i < 6; ++i)
            walk.tracks.push_back(LegSwing(legs[i], (i % 2) ? -1.f : 1.f));
        AnimationClip bite{"AntBite", 0.5f, true, {}, {}};
        AnimationTrack head;
        head.path = "Head";
        head.property = AnimationTrack::Property::LocalPosition;
        head.keys = {{0.f, {0.f, 0.05f, 0.13f}, {}},
                     {0.25f, {0.f, 0.03f, 0.17f}, {}},
                     {0.5f, {0.f, 0.05f, 0.13f}, {}}};
        bite.tracks.push_back(head);
        c->states = {idle, AnimatorState{"ANT-WALK", walk, 1.f, {}},
                     AnimatorState{"AntBite", bite, 1.f, {}}};
        return c;
    }();
    return controller;
}

AudioClipRef BiteClip() {
    static const AudioClipRef clip = SoundSynth::Bite();
    return clip;
}

// Head, thorax and abdomen with six legs and two feelers.
void AddAntBody(Engine& engine, GameObject& ant, const Color& color) {
    AddShape(Child(engine, ant, "Head", {0.f, 0.05f, 0.13f}), MeshShape::Sphere,
             {0.08f, 0.07f, 0.08f}, color);
    AddShape(Child(engine, ant, "Thorax", {0.f, 0.05f, 0.04f}), MeshShape::Sphere,
             {0.07f, 0.06f, 0.1f}, color);
    AddShape(Child(engine, ant, "Abdomen", {0.f, 0.06f, -0.09f}), MeshShape::Sphere,
             {0.11f, 0.09f, 0.15f}, color);
    const char* legs[] = {"LegL1", "LegL2", "LegL3", "LegR1", "LegR2", "LegR3"};
    for (int i = 0; i < 6; ++i) {
        const float side = i < 3 ? -1.f : 1.f;
        const float z = 0.08f - 0.05f * float(i % 3);
        AddShape(Child(engine, ant, legs[i], {side * 0.06f, 0.03f, z}), MeshShape::Box,
                 {0.08f, 0.01f, 0.01f}, color);
    }
    AddShape(Child(engine, ant, "FeelerL", {-0.03f, 0.09f, 0.18f}), MeshShape::Box,
             {0.01f, 0.01f, 0.07f}, color);
    AddShape(Child(engine, ant, "FeelerR", {0.03f, 0.09f, 0.18f}), MeshShape::Box,
             {0.01f, 0.01f, 0.07f}, color);
}

// A soft oval shadow: a faint wide one and a darker core inside it (a flat cylinder shows only
// its round top).
GameObject& AddAntShadow(Engine& engine, GameObject& ant) {
    GameObject& shadow = Child(engine, ant, "AntShadow", {0.f, 0.005f, 0.f});
    AddShape(shadow, MeshShape::Cylinder, {0.24f, 0.f, 0.4f}, Color(0.f, 0.f, 0.f, 0.16f));
    AddShape(Child(engine, shadow, "AntShadowCore", Vec3::zero()), MeshShape::Cylinder,
             {0.15f, 0.f, 0.3f}, Color(0.f, 0.f, 0.f, 0.22f));
    return shadow;
}

// The trail that the speed-ups show; hidden until then.
GameObject& AddAntTrail(Engine& engine, GameObject& ant) {
    GameObject& trial = Child(engine, ant, "Trial", {0.f, 0.04f, -0.18f});
    ParticleSystem& trail = trial.AddComponent<ParticleSystem>();
    trail.loop = true;
    trail.playOnAwake = true;
    trail.lifetime = 0.3f;
    trail.emissionRate = 40.f;
    trail.startColor = Color::FromBytes(120, 200, 255);
    trial.SetActive(false);
    return trial;
}

// The crumbs of a bite, and their renderer, whose material the ant colours per part.
struct AntCrumbs {
    ParticleSystem& particle;
    Renderer& renderer;
};

AntCrumbs AddAntCrumbs(Engine& engine, GameObject& ant) {
    GameObject& crumbs = Child(engine, ant, "EatParticle", {0.f, 0.05f, 0.2f});
    ParticleSystem& eat = crumbs.AddComponent<ParticleSystem>();
    eat.duration = 3.f;  // one bite
    eat.lifetime = 0.4f;
    eat.emissionRate = 25.f;
    eat.startColor = kCrumbColor;
    return {eat, AddShape(crumbs, MeshShape::Sphere, {0.02f, 0.02f, 0.02f}, kCrumbColor)};
}

// An ant: its body, its shadow, a trail that the speed-ups show, and the crumbs of its bites.
GameObject* BuildAnt(Engine& engine, const char* name, const Color& color, float scale) {
    GameObject& ant = engine.CreateObject(name);
    ant.transform().SetLocalScale(Vec3(scale, scale, scale));
    AddAntBody(engine, ant, color);
    GameObject& shadow = AddAntShadow(engine, ant);
    GameObject& trial = AddAntTrail(engine, ant);
    const AntCrumbs crumbs = AddAntCrumbs(engine, ant);

    MoveAnt& move = ant.AddComponent<MoveAnt>();
    Animator& animator = ant.AddComponent<Animator>();
    animator.SetController(AntAnimations());
    AudioSource& source = ant.AddComponent<AudioSource>();
    source.volume = 0.5f;

    move.Trial = &trial;
    move.AntShadow = &shadow;
    move.EatParticle = &crumbs.particle;
    move.EatParticleRnd = &crumbs.renderer;
    move.antEatSource = &source;
    move.antEatSoundClip = BiteClip();
    return &ant;
}

// A one-shot burst that removes itself (its holder when it hangs under one).
ParticleSystem& AddBurst(GameObject& g, const Color& color, bool removesParent) {
    ParticleSystem& ps = g.AddComponent<ParticleSystem>();
    ps.playOnAwake = true;
    ps.duration = 0.3f;
    ps.lifetime = 0.6f;
    ps.emissionRate = 60.f;
    ps.startColor = color;
    g.AddComponent<ParticleAutoDestroy>().isParent = removesParent;
    return ps;
}

// The nest's dust, which stays in the scene and plays whenever a new ant sets out.
ParticleSystem& AddNestBurst(GameObject& g) {
    ParticleSystem& ps = g.AddComponent<ParticleSystem>();
    ps.duration = 0.3f;
    ps.lifetime = 0.5f;
    ps.emissionRate = 50.f;
    ps.startColor = Color::FromBytes(200, 170, 120);
    return ps;
}

// Upgrade bursts hang on turning ants: the holder stays upright and goes once the burst is done.
PrefabRef PowerUp(const char* name, const Color& color) {
    return MakePrefab(name, [name, color](Engine& engine) {
        GameObject& holder = engine.CreateObject(name);
        holder.AddComponent<PowerUpLookUp>();
        AddBurst(Child(engine, holder, "Burst", Vec3::zero()), color, true);
        return &holder;
    });
}

GameObject& Marker(Engine& engine, const char* name, const Vec3& position) {
    GameObject& g = engine.CreateObject(name);
    g.transform().SetPosition(position);
    return g;
}

}  // namespace

PrefabRef ColonyTemplates::Ant(int worldId) {
    static const std::array<PrefabRef, kWorldCount> ants = [] {
        std::array<PrefabRef, kWorldCount> a;
        for (int w = 0; w < kWorldCount; ++w) {
            const Color color = kAntColors[size_t(w)];
            a[size_t(w)] =
                MakePrefab("Ant", [color](Engine& e) { return BuildAnt(e, "Ant", color, 1.f); });
        }
        return a;
    }();
    return ants.at(size_t(worldId));
}

PrefabRef ColonyTemplates::BoostedAnt() {
    static const PrefabRef ant = MakePrefab(
        "BoostedAnt", [](Engine& e) { return BuildAnt(e, "BoostedAnt", kBoostedAntColor, 1.15f); });
    return ant;
}

PrefabRef ColonyTemplates::Stairs() {
    static const PrefabRef stairs = MakePrefab("Stairs", [](Engine& engine) {
        GameObject& g = engine.CreateObject("Stairs");
        AddShape(g, MeshShape::Stairs, {0.25f, 0.4f, 0.4f}, Color::FromBytes(181, 140, 90));
        return &g;
    });
    return stairs;
}

PrefabRef ColonyTemplates::GoldBurst() {
    static const PrefabRef burst = MakePrefab("GoldGainParticle", [](Engine& engine) {
        GameObject& g = engine.CreateObject("GoldGainParticle");
        AddBurst(g, Color::FromBytes(255, 205, 40), false);
        return &g;
    });
    return burst;
}

PrefabRef ColonyTemplates::SpeedPowerUp() {
    static const PrefabRef p = PowerUp("SpeedPowerUp", Color::FromBytes(80, 170, 255));
    return p;
}

PrefabRef ColonyTemplates::StrengthPowerUp() {
    static const PrefabRef p = PowerUp("StrengthPowerUp", Color::FromBytes(255, 90, 60));
    return p;
}

namespace {

// The main camera looks down on the field as a phone held upright shows it: the nest near the
// bottom edge, above the upgrade buttons, and the food in the upper half.
void BuildMainCamera(Engine& engine) {
    GameObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.transform().SetPosition(kCameraPosition);
    cameraObject.transform().LookAt(kCameraTarget);
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = kCameraFieldOfView;
}

// The HUD places the ground's edges; the colony's field is narrower than the ground.
void PlaceFieldBounds(Engine& engine, GameSceneRefs& refs) {
    ColonyRefs& colony = refs.colony;
    colony.leftBound =
        refs.hud.leftBound ? refs.hud.leftBound : &Marker(engine, "LeftBound", kLeftBound);
    colony.rightBound =
        refs.hud.rightBound ? refs.hud.rightBound : &Marker(engine, "RightBound", kRightBound);
    colony.leftBound->transform().SetPosition(kLeftBound);
    colony.rightBound->transform().SetPosition(kRightBound);
    if (refs.hud.gameResources) {
        refs.hud.gameResources->LeftBound = &colony.leftBound->transform();
        refs.hud.gameResources->RightBound = &colony.rightBound->transform();
    }
}

// The points of a trip: out of the nest, at the food, home and inside, and a boosted ant's.
void PlaceTripMarkers(Engine& engine, TargetController& tc) {
    tc.StartPosition = &Marker(engine, "StartPosition", kStartPosition);
    tc.FoodPosition = &Marker(engine, "FoodPosition", kFoodPosition);
    tc.FoodSpawnPosition = &Marker(engine, "FoodSpawnPosition", kFoodSpawnPosition);
    tc.StartPosition2 = &Marker(engine, "StartPosition2", kStartPosition2);
    tc.EndPosition2 = &Marker(engine, "EndPosition2", kEndPosition2);
    tc.EndPosition = &Marker(engine, "EndPosition", kEndPosition);
    tc.AntSpawnPosition = &Marker(engine, "AntSpawnPosition", kAntSpawnPosition);
    tc.BoostedAntSpawnPosition =
        &Marker(engine, "BoostedAntSpawnPosition", kBoostedAntSpawnPosition);
    tc.BoostedAntEndPosition = &Marker(engine, "BoostedAntEndPosition", kBoostedAntEndPosition);
}

void GiveTemplates(TargetController& tc) {
    for (int w = 0; w < kWorldCount; ++w)
        tc.AntTemplates.push_back(ColonyTemplates::Ant(w));
    tc.BoostedAntTemplate = ColonyTemplates::BoostedAnt();
    tc.StairsTemplate = ColonyTemplates::Stairs();
    tc.goldGainParticle = ColonyTemplates::GoldBurst();
    tc.speedPowerUpParticle = ColonyTemplates::SpeedPowerUp();
    tc.strPowerUpParticle = ColonyTemplates::StrengthPowerUp();
}

// The roster of the colony, after the nest and its two spawn points (whose bursts it plays).
TargetController& BuildTargetController(Engine& engine, GameSceneRefs& refs, GameObject& spawn1,
                                        GameObject& spawn2) {
    GameObject& object = engine.CreateObject("TargetController");
    TargetController& tc = object.AddComponent<TargetController>();
    // The HUD reads the current world first; the food and colony of that world come after.
    tc.executionOrder = kTargetControllerOrder;
    PlaceTripMarkers(engine, tc);
    tc.AntEater = refs.colony.antEaterObject;
    GiveTemplates(tc);

    tc.spawnParticle1 = &AddNestBurst(spawn1);
    tc.spawnParticle2 = &AddNestBurst(spawn2);

    tc.SpeedText = refs.hud.speedText;
    tc.StrengthText = refs.hud.strengthText;
    tc.WorkerText = refs.hud.workerText;
    return tc;
}

}  // namespace

void BuildColony(Engine& engine, GameSceneRefs& refs) {
    ColonyRefs& colony = refs.colony;
    colony.boostController = refs.hud.boostController;
    colony.clickerController = refs.hud.clickerController;
    BuildHazards(engine, refs);

    colony.bezier = &engine.CreateObject("Bezier").AddComponent<Bezier>();
    BuildMainCamera(engine);
    PlaceFieldBounds(engine, refs);

    GameObject& nest = Marker(engine, "Nest", kEndPosition);
    AddShape(nest, MeshShape::Cone, {1.4f, 0.35f, 1.2f}, Color::FromBytes(120, 88, 52));
    GameObject& spawn1 = Marker(engine, "SpawnParticle1", kStartPosition);
    GameObject& spawn2 = Marker(engine, "SpawnParticle2", kAntSpawnPosition);
    colony.targetController = &BuildTargetController(engine, refs, spawn1, spawn2);
}

}  // namespace ac
