#include "colony/TargetController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "boosts/BoostController.h"
#include "colony/MoveAnt.h"
#include "economy/UIController.h"
#include "economy/World.h"
#include "hazards/AntEater.h"
#include "hazards/ChestController.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/ParticleSystem.h"
#include "platform/PrefKey.h"
#include "platform/PrefStore.h"
#include "platform/Resources.h"
#include "platform/UIWidgets.h"
#include "popups/ColonyHalt.h"
#include "popups/PopupController.h"
#include "state/GameData.h"
#include "state/SaveKeys.h"

namespace ac {

namespace {

bool ContainsNoCase(std::string_view text, std::string_view word) {
    // A name shorter than the word cannot hold it: most parts' names are, and end here.
    if (text.size() < word.size())
        return false;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(),
                          [&](char a, char b) { return lower(a) == lower(b); });
    return it != text.end();
}

// Every active object below root, each before its children; an inactive object hides its subtree.
void CollectActive(Transform& t, std::vector<Transform*>& out) {
    if (!t.gameObject().activeSelf())
        return;
    out.push_back(&t);
    for (Transform* child : t.children())
        CollectActive(*child, out);
}

}  // namespace

// ---- lifecycle --------------------------------------------------------------------------------

void TargetController::Start() {
    PrefStore& prefs = gameObject().engine().prefs();
    lastLoadedFood = prefs.GetInt(PrefKey(SaveKeys::AteFoodW, CurrentWorldId()).view(), 0);
    SetTargetObjectParent(true);

    SetSpeedText();
    SetStrengthText();
    SetWorkerText();
    if (UIController* ui = UIController::instance) {
        ui->SetAntText();
        ui->SetTrapText();
        for (int type = 0; type < 4; ++type)
            ui->CalculateButtonCost(type);
        ui->ControlButtonInteractable();
    }

    StartRoutine(InstantiateAnt(AntCount()));

    const int period = GameData::instance
                           ? GameData::instance->GameSettings()->anteater_Spawn_Duration
                           : GameSettings{}.anteater_Spawn_Duration;
    ScheduleAntEater(period);
}

int TargetController::CurrentWorldId() const {
    if (UIController::instance)
        return UIController::instance->worldId;
    return gameObject().engine().prefs().GetInt(SaveKeys::LastLoadedWorld, 0);
}

// ---- per-world properties ---------------------------------------------------------------------

int TargetController::StoredWorld(const PrefStore& prefs) const {
    // Read through to the store, but only again after a write to it: a trip's end reads several
    // per-world values in a row.
    if (worldCache_.store != &prefs || worldCache_.writes != prefs.writeCount()) {
        worldCache_.world = prefs.ReadInt(worldCache_.note, SaveKeys::LastLoadedWorld, 0);
        worldCache_.store = &prefs;
        worldCache_.writes = prefs.writeCount();
    }
    return worldCache_.world;
}

namespace {

// In WorldValue order.
constexpr std::array<std::string_view, 6> kWorldValuePrefixes = {
    SaveKeys::CargoCountWorld, SaveKeys::SpeedLevelWorld, SaveKeys::TrapCountWorld,
    SaveKeys::TrapLevelWorld,  SaveKeys::AntCountWorld,   SaveKeys::AntLevelWorld};

}  // namespace

int TargetController::ReadWorldInt(WorldValue value, int defaultValue) const {
    static_assert(kWorldValuePrefixes.size() == kWorldValues);
    const PrefStore& prefs = gameObject().engine().prefs();
    const int world = StoredWorld(prefs);
    WorldValueNote& kept = worldValueNotes_[static_cast<size_t>(value)];
    if (!kept.made || kept.world != world) {
        kept.key = PrefKey(kWorldValuePrefixes[static_cast<size_t>(value)], world);
        kept.note = {};
        kept.world = world;
        kept.made = true;
    }
    return prefs.ReadInt(kept.note, kept.key.view(), defaultValue);
}

void TargetController::WriteWorldInt(std::string_view prefix, int value) {
    PrefStore& prefs = gameObject().engine().prefs();
    prefs.SetInt(PrefKey(prefix, StoredWorld(prefs)).view(), value);
}

int TargetController::CargoCount() const {
    return ReadWorldInt(WorldValue::CargoCount, 1);
}
void TargetController::SetCargoCount(int v) {
    WriteWorldInt(SaveKeys::CargoCountWorld, v);
}
int TargetController::SpeedLevel() const {
    return ReadWorldInt(WorldValue::SpeedLevel, 1);
}
void TargetController::SetSpeedLevel(int v) {
    WriteWorldInt(SaveKeys::SpeedLevelWorld, v);
}
int TargetController::TrapCount() const {
    return ReadWorldInt(WorldValue::TrapCount, 0);
}
void TargetController::SetTrapCount(int v) {
    WriteWorldInt(SaveKeys::TrapCountWorld, v);
    if (UIController::instance)
        UIController::instance->SetTrapText();
}
int TargetController::TrapLevel() const {
    return ReadWorldInt(WorldValue::TrapLevel, 0);
}
void TargetController::SetTrapLevel(int v) {
    WriteWorldInt(SaveKeys::TrapLevelWorld, v);
}
int TargetController::AntCount() const {
    return ReadWorldInt(WorldValue::AntCount, 1);
}
void TargetController::SetAntCount(int v) {
    WriteWorldInt(SaveKeys::AntCountWorld, v);
}
int TargetController::AntLevel() const {
    return ReadWorldInt(WorldValue::AntLevel, 1);
}
void TargetController::SetAntLevel(int v) {
    WriteWorldInt(SaveKeys::AntLevelWorld, v);
}

float TargetController::Speed() const {
    if (IsColonyHalted())
        return 0.f;
    return LevelSpeed();
}

float TargetController::LevelSpeed() const {
    // Read through to the store, but only again after a write to it: every ant asks every frame.
    const PrefStore& prefs = gameObject().engine().prefs();
    if (speedCache_.store != &prefs || speedCache_.writes != prefs.writeCount()) {
        // Default 0, not 1: before the first purchase the base speed is 0.02 although the label
        // shows level 1.
        speedCache_.speed =
            0.02f + 0.002f * static_cast<float>(ReadWorldInt(WorldValue::SpeedLevel, 0));
        speedCache_.store = &prefs;
        speedCache_.writes = prefs.writeCount();
    }
    return speedCache_.speed;
}

int TargetController::LastLoadedFood() const {
    int foods = 0;
    if (UIController* ui = UIController::instance) {
        const int w = ui->worldId;
        if (w >= 0 && w < static_cast<int>(ui->worlds.size()) && ui->worlds[size_t(w)]) {
            foods = ui->worlds[size_t(w)]->levelCount;
        }
    }
    // A world without foods is a scene mistake; the counter is used as it is rather than divided
    // by zero.
    if (foods <= 0)
        return lastLoadedFood;
    return lastLoadedFood % foods;
}

// ---- food side --------------------------------------------------------------------------------

void TargetController::SetTargetObjectParent(bool isInit) {
    Engine& engine = gameObject().engine();
    PrefStore& prefs = engine.prefs();

    StopRoutine(slideRoutine_);
    if (TargetObjectParent) {
        engine.Destroy(*TargetObjectParent);
        TargetObjectParent = nullptr;
        // Its parts are going with it; none may be handed out afterwards.
        TargetObjects.clear();
    }

    ResetAntEaterState();
    levelStepOwed = false;
    SetUseTrapButtonActive(false);
    const bool showTap = prefs.GetInt(PrefKey(SaveKeys::AteFoodW, 0).view(), 0) > 1 ||
                         prefs.GetInt(SaveKeys::IsTapGuidanceCompleted, 0) == 1;
    SetClickerButtonActive(showTap);

    if (!isInit) {
        lastLoadedFood = LastLoadedFood() + 1;
        prefs.SetInt(SaveKeys::TotalAteFood, prefs.GetInt(SaveKeys::TotalAteFood, 0) + 1);
    }

    const std::string path =
        "Models/W" + std::to_string(CurrentWorldId() + 1) + "_F" + std::to_string(LastLoadedFood());
    PrefabRef model = Resources::LoadModel(path);
    TargetObjectParent = &engine.Instantiate(*model, Vec3::zero());
    // A food with nothing to eat would keep the colony walking for ever and earn nothing: that is
    // a fault of the installed model, said as plainly as a missing one.
    std::vector<Transform*> parts;
    CollectActive(TargetObjectParent->transform(), parts);
    const bool eatable = std::any_of(
        parts.begin() + (parts.empty() ? 0 : 1), parts.end(),
        [](Transform* p) { return !ContainsNoCase(p->gameObject().name(), "NonEatable"); });
    if (!eatable) {
        engine.Destroy(*TargetObjectParent);
        TargetObjectParent = nullptr;
        throw ResourceError("model path \"" + path + "\": the food has no part the ants can eat");
    }
    // The slide puts every part directly under the food, and stairs go there too while their
    // part is bitten; a part leaves for an ant's back before its stairs go, so there are never
    // more stairs than parts. With room for both, the trips add stairs without allocating.
    TargetObjectParent->transform().ReserveChildren(2 * parts.size());

    currentCargoCount = 0;
    // The slide starts at once, before anything else can change the tree: it takes the parts
    // as found here instead of walking the tree again.
    slideRoutine_ = StartRoutine(MoveFoodFromLeftSide(std::move(parts)));
}

void TargetController::ResetAntEaterState() {
    if (AntEater)
        AntEater->SetActive(false);
    waitingAntCount = 0;
    isAntEaterActive = false;
    tmpWaitedAntList = {};
}

Routine TargetController::MoveFoodFromLeftSide(std::vector<Transform*> parts) {
    GameObject* food = TargetObjectParent;
    if (!food)
        co_return;
    Transform& root = food->transform();

    if (!parts.empty())
        parts.erase(parts.begin());  // the root itself is no part
    for (Transform* part : parts) {
        if (part->parent() != &root)
            part->SetParent(&root, true);
        part->gameObject().SetLayer(Layers::Food);
    }
    std::erase_if(
        parts, [](Transform* p) { return ContainsNoCase(p->gameObject().name(), "NonEatable"); });
    // Room for the parts' distances when the slide ends, taken now, in the food change's frame.
    std::vector<PartDistance> distances;
    distances.reserve(parts.size());

    root.SetPosition(FoodSpawnPosition->transform().position());
    const Vec3 rest = FoodPosition->transform().position();
    // A fixed step per frame, like all movement of the colony.
    while (Vec3::Distance(root.position(), rest) > 0.01f) {
        root.SetPosition(Vec3::MoveTowards(root.position(), rest, 0.2f));
        co_await NextFrame();
    }
    TargetObjects = std::move(parts);
    SortList(distances);
}

void TargetController::SortList(std::vector<PartDistance>& distances) {
    const Vec3 nest = StartPosition->transform().position();
    // Nearest first, equal distances in list order, each part's distance worked out once into
    // the room the caller kept (no allocation here). Ordered by distance and then by place in
    // the list, the parts come out as a stable sort puts them. A distance that is not a number
    // orders nothing that way: then a binary insertion sort gives the order it always gave.
    distances.clear();
    bool comparable = true;
    for (Transform* t : TargetObjects) {
        const float d = Vec3::Distance(t->position(), nest);
        comparable = comparable && !std::isnan(d);
        distances.push_back({d, static_cast<uint32_t>(distances.size()), t});
    }
    if (comparable) {
        std::sort(
            distances.begin(), distances.end(), [](const PartDistance& a, const PartDistance& b) {
                return a.distance < b.distance || (a.distance == b.distance && a.order < b.order);
            });
    } else {
        for (auto it = distances.begin(); it != distances.end(); ++it) {
            const auto at =
                std::upper_bound(distances.begin(), it, it->distance,
                                 [](float v, const PartDistance& p) { return v < p.distance; });
            std::rotate(at, it, it + 1);
        }
    }
    for (size_t i = 0; i < distances.size(); ++i)
        TargetObjects[i] = distances[i].part;
    if (TargetObjects.empty()) {
        // Content error: a food needs at least one eatable part.
        Debug::Log("SortList: the food has no eatable part");
        LastPart = nullptr;
    } else {
        LastPart = &TargetObjects.back()->gameObject();
    }
    totalCargoCount = static_cast<int>(TargetObjects.size());
    StartRoutine(SpawnAntWithDelay(2.f, true, true));
}

Transform* TargetController::GetTargetObject() {
    if (TargetObjects.empty()) {
        Debug::Log("TargetObjects List is empty !");
        return nullptr;
    }
    Transform* part = TargetObjects.front();
    TargetObjects.erase(TargetObjects.begin());
    return part;
}

// ---- colony side ------------------------------------------------------------------------------

GameObject& TargetController::CreateAnt(const PrefabRef& prefab, const GameObject* at,
                                        bool pooled) {
    Engine& engine = gameObject().engine();
    // A troop's ants leave again within seconds: they come from the template's pool.
    GameObject& ant = pooled ? engine.InstantiatePooled(prefab, nullptr, at->transform().position())
                             : engine.Instantiate(*prefab, at->transform().position());
    ant.SetLayerRecursivelyActive(Layers::Ant);
    return ant;
}

Routine TargetController::InstantiateAnt(int count) {
    const PrefabRef prefab = AntTemplates.at(size_t(CurrentWorldId()));
    for (int i = 0; i < count; ++i) {
        GameObject& ant = CreateAnt(prefab, EndPosition);
        MoveAnt* move = ant.GetComponent<MoveAnt>();
        if (BoostController::instance && BoostController::instance->speedBoostIsActive) {
            move->ActivateTrial();
        }
        StartRoutine(move->WaitAndInit(false, false, float(i) * 3.f / float(count)));
        AntList.push_back(move);
        co_await NextFrame();
    }
}

void TargetController::AddNewAnt() {
    GameObject& ant = CreateAnt(AntTemplates.at(size_t(CurrentWorldId())), AntSpawnPosition);
    MoveAnt* move = ant.GetComponent<MoveAnt>();
    if (BoostController::instance && BoostController::instance->speedBoostIsActive) {
        move->ActivateTrial();
    }
    StartRoutine(move->WaitAndInit(true, false, 0.f));
    AntList.push_back(move);

    SetAntCount(AntCount() + 1);
    SetAntLevel(AntLevel() + 1);
    PrefStore& prefs = gameObject().engine().prefs();
    prefs.SetInt(SaveKeys::TotalAnts, prefs.GetInt(SaveKeys::TotalAnts, 1) + 1);

    SetWorkerText();
    if (UIController::instance)
        UIController::instance->SetAntText();
}

void TargetController::ShowPowerUpOnGroundedAnts(const PrefabRef& burst) {
    if (!burst)
        return;
    for (MoveAnt* ant : AntList) {
        if (!ant->isGrounded)
            continue;
        GameObject& b = gameObject().engine().Instantiate(*burst, &ant->transform());
        b.transform().SetLocalPosition(Vec3::zero());
    }
}

void TargetController::IncreaseSpeed() {
    SetSpeedLevel(SpeedLevel() + 1);
    SetSpeedText();
    ShowPowerUpOnGroundedAnts(speedPowerUpParticle);
}

void TargetController::IncreaseCargoCount() {
    SetCargoCount(CargoCount() + 1);
    SetStrengthText();
    ShowPowerUpOnGroundedAnts(strPowerUpParticle);
}

void TargetController::IncreaseTrapCount() {
    SetTrapCount(TrapCount() + 1);
    SetTrapLevel(TrapLevel() + 1);
}

void TargetController::ReduceTrapCount(bool showPopUp) {
    if (TrapCount() <= 0 && showPopUp) {
        if (PopupController::instance)
            PopupController::instance->OpenPopup(PopupType::TRAP);
        return;
    }
    SetTrapCount(TrapCount() - 1);
    if (ac::AntEater* eater = GetAnteater())
        eater->UseTrapButton();
    isAntEaterActive = false;
    waitingAntCount = 0;
}

void TargetController::AddBoostedAnt() {
    StartRoutine(SpawnBoostedAntWithDelay());
}

Routine TargetController::SpawnBoostedAntWithDelay() {
    Random& random = gameObject().engine().random();
    // One draw serves the troop and the number the indicator shows.
    const int count = AntCount() / 10 + random.Range(0, 5) + 15;
    if (BoostController::instance)
        BoostController::instance->TriggerTimer(2, count);
    for (int i = 0; i < count; ++i) {
        GameObject& ant = CreateAnt(BoostedAntTemplate, BoostedAntSpawnPosition, true);
        MoveAnt* move = ant.GetComponent<MoveAnt>();
        StartRoutine(move->WaitAndInit(true, true, float(i) / 15.f));
        co_await NextFrame();
    }
}

void TargetController::AntSpawnWithDelayTrigger(float duration, bool stopRoutines) {
    StartRoutine(SpawnAntWithDelay(duration, stopRoutines, false));
}

Routine TargetController::SpawnAntWithDelay(float duration, bool stopRoutines, bool isNewFood) {
    const size_t n = AntList.size();
    const size_t w = tmpWaitedAntList.size();
    co_await Seconds(duration);
    Debug::Log("Test ", duration, " ", stopRoutines ? "true" : "false");

    if (isNewFood && isAntEaterActive)
        tmpWaitedAntList = {};

    // Only the first n (or w) entries as the list stands now: ants eaten meanwhile are skipped and
    // ants added meanwhile were started when they were added. An ant on its way to a part, or
    // biting one, is not stopped; it is not started again either: a second trip beside the one
    // it is on would share its load and its part in sight, and parts would go missing from the
    // food. That ant sets out again by itself once it has delivered.
    auto restart = [this](std::vector<MoveAnt*>& list, size_t count) {
        for (size_t j = 0; j < count; ++j) {
            if (j < list.size())
                list[j]->StopAllMovements();
        }
        for (size_t j = 0; j < count; ++j) {
            if (j < list.size() && !list[j]->TargetObject) {
                StartRoutine(list[j]->WaitAndInit(false, false, float(j) * 3.f / float(count)));
            }
        }
    };
    if (stopRoutines) {
        restart(AntList, n);
    } else {
        restart(tmpWaitedAntList, w);
    }

    if (!isNewFood)
        tmpWaitedAntList = {};
}

void TargetController::TriggerSpawnParticle() {
    if (spawnParticle1)
        spawnParticle1->Play();
    if (spawnParticle2)
        spawnParticle2->Play();
}

void TargetController::SetSpeedText() {
    if (SpeedText)
        SpeedText->text = "Lv. " + std::to_string(SpeedLevel());
}

void TargetController::SetStrengthText() {
    if (StrengthText)
        StrengthText->text = "Lv. " + std::to_string(CargoCount());
}

void TargetController::SetWorkerText() {
    if (WorkerText)
        WorkerText->text = "Lv. " + std::to_string(AntLevel());
}

ac::AntEater* TargetController::GetAnteater() const {
    return AntEater ? AntEater->GetComponent<ac::AntEater>() : nullptr;
}

void TargetController::ScheduleAntEater(int period) {
    if (period <= 0) {
        // A period of 0 would make the call due every frame; the schedule keeps its pace.
        Debug::Log("Ant eater period ", period, " is not positive; keeping ", antEaterPeriod_);
        if (antEaterPeriod_ <= 0)
            antEaterPeriod_ = GameSettings{}.anteater_Spawn_Duration;
        period = antEaterPeriod_;
    }
    antEaterPeriod_ = period;
    InvokeRepeating("ActivateAntEater", float(period), float(period),
                    [this] { ActivateAntEater(); });
}

void TargetController::MakeOwedLevelStep(bool openPopup) {
    if (!levelStepOwed)
        return;
    levelStepOwed = false;
    if (UIController::instance)
        UIController::instance->UpLevelProgress(openPopup);
}

void TargetController::ActivateAntEater() {
    if (!AntEater || AntEater->activeSelf() || AntList.size() < 4)
        return;
    PrefStore& prefs = gameObject().engine().prefs();
    const int level = GameData::instance ? GameData::instance->GameSettings()->anteater_Spawn_Level
                                         : GameSettings{}.anteater_Spawn_Level;
    if (prefs.GetInt(SaveKeys::GameLevel, 0) < level)
        return;
    const bool rightChest =
        ChestController::instance && ChestController::instance->isActiveRightChest;
    // A food that waits for its level step is about to open the level-end popup: a visit now
    // would hold that step back with no ant left to come home and answer it.
    if (IsColonyHalted() || rightChest || levelStepOwed) {
        CancelInvokeAntEater(10);
        return;
    }

    AntEater->SetActive(true);
    isAntEaterActive = true;
    if (prefs.GetInt(SaveKeys::ComplateGuidanceTrap, 0) == 1) {
        StartRoutine(WaitAndActivateTrapButton());
        SetClickerButtonActive(false);
    }
    if (UIController::instance)
        UIController::instance->ControlButtonInteractable();
}

void TargetController::CancelInvokeAntEater(int duration) {
    CancelInvoke("ActivateAntEater");
    ScheduleAntEater(duration);
}

Routine TargetController::WaitAndActivateTrapButton() {
    co_await Seconds(3.0);
    SetUseTrapButtonActive(true);
}

void TargetController::SetClickerButtonActive(bool active) {
    if (UIController::instance && UIController::instance->ClickerButton) {
        UIController::instance->ClickerButton->SetActive(active);
    }
}

void TargetController::SetUseTrapButtonActive(bool active) {
    if (UIController::instance && UIController::instance->UseTrapButton) {
        UIController::instance->UseTrapButton->SetActive(active);
    }
}

void TargetController::SetRosterTrails(bool on) {
    if (!TargetController::instance)
        return;
    for (MoveAnt* ant : TargetController::instance->AntList) {
        if (on)
            ant->ActivateTrial();
        else
            ant->DeactivateTrial();
    }
}

}  // namespace ac
