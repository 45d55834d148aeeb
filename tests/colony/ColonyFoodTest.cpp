#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ColonyTestSupport.h"
#include "content/ColonyScene.h"
#include "economy/UIController.h"
#include "economy/WorldTable.h"
#include "platform/Debug.h"
#include "platform/Layers.h"
#include "platform/Resources.h"
#include "popups/PopupController.h"
#include "state/SaveKeys.h"

namespace ac {
namespace {

using namespace colonytest;
using ::testing::HasSubstr;

TEST(ColonyFood, ATenUnitSlideTakesFiftyStepsAndTheListIsSortedOneFrameLater) {
    GameHarness h;  // the first frame has run: the food was loaded and made its first step
    GameObject* food = TC().TargetObjectParent;
    ASSERT_NE(food, nullptr);
    const Vec3 rest = TC().FoodPosition->transform().position();
    EXPECT_EQ(TC().FoodSpawnPosition->transform().position().x, rest.x - 10.f);

    int steps = 1;
    while (Vec3::Distance(food->transform().position(), rest) > 0.01f && steps < 100) {
        EXPECT_EQ(TC().totalCargoCount, INT_MAX) << "sorted before the slide ended";
        h.Step();
        ++steps;
    }
    EXPECT_EQ(steps, 50);
    EXPECT_EQ(TC().totalCargoCount, INT_MAX);
    h.Step();
    EXPECT_GT(TC().totalCargoCount, 0);
    EXPECT_NE(TC().totalCargoCount, INT_MAX);
    EXPECT_EQ(TC().TargetObjects.size(), size_t(TC().totalCargoCount));
}

TEST(ColonyFood, PartsGoOutNearestFirstWithTiesInHierarchyOrder) {
    ModelRoot root(FixtureDir());
    GameHarness h;
    ASSERT_TRUE(StepUntilSorted(h));
    TargetController& tc = TC();
    GameObject* food = tc.TargetObjectParent;

    // "Left" sat under the plate: every part ends up directly under the food, on the food layer.
    ASSERT_EQ(tc.TargetObjects.size(), 3u);
    for (Transform* part : tc.TargetObjects) {
        EXPECT_EQ(part->parent(), &food->transform());
        EXPECT_EQ(part->gameObject().layer(), Layers::Food);
    }
    // The decoration stays on the food, and the hidden part is neither a part nor moved.
    GameObject* plate = h.Find("PlateNonEatable");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->transform().parent(), &food->transform());
    EXPECT_EQ(plate->layer(), Layers::Food);
    EXPECT_EQ(h.Find("Hidden")->transform().parent(), &plate->transform());

    EXPECT_EQ(tc.LastPart, h.Find("Left"));
    EXPECT_EQ(tc.totalCargoCount, 3);
    const char* expected[] = {"Front", "Right", "Left"};  // Right and Left are equally far
    for (const char* name : expected) {
        Transform* part = tc.GetTargetObject();
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->gameObject().name(), name);
    }
    Debug::ClearCaptured();
    EXPECT_EQ(tc.GetTargetObject(), nullptr);
    EXPECT_TRUE(Debug::Contains("TargetObjects List is empty !"));
}

TEST(ColonyFood, ManyPartsGoOutNearestFirstAndEqualDistancesInFileOrder) {
    // Forty parts on three spots: many parts at each distance.
    const char* spots[] = {"[0, 0, 0]", "[0.5, 0.25, -0.5]", "[-0.75, 0.5, 0.25]"};
    std::string json = R"({"name":"Heap","children":[)";
    for (int i = 0; i < 40; ++i) {
        json += std::string(i ? "," : "") + R"({"name":"P)" + (i < 10 ? "0" : "") +
                std::to_string(i) + R"(","shape":"box","position":)" + spots[(i * 7) % 3] + "}";
    }
    ScratchModel model(json + "]}", "heap");
    ModelRoot root(model.dir());
    GameHarness h;
    ASSERT_TRUE(StepUntilSorted(h));
    const TargetController& tc = TC();
    ASSERT_EQ(tc.TargetObjects.size(), 40u);
    const Vec3 nest = tc.StartPosition->transform().position();
    for (size_t i = 1; i < tc.TargetObjects.size(); ++i) {
        const Transform* before = tc.TargetObjects[i - 1];
        const Transform* part = tc.TargetObjects[i];
        const float d0 = Vec3::Distance(before->position(), nest);
        const float d1 = Vec3::Distance(part->position(), nest);
        SCOPED_TRACE(part->gameObject().name());
        EXPECT_LE(d0, d1);
        if (d0 == d1) {
            EXPECT_LT(before->gameObject().name(), part->gameObject().name());
        }
    }
}

// A food with nothing to eat would keep the colony idle for ever: it is refused like a missing
// model, naming the model.
TEST(ColonyFood, AFoodWithoutEatablePartsIsRefusedAsAFaultOfTheModel) {
    ScratchModel model(R"({"name":"Decor","children":[{"name":"nonEATABLE cup","shape":"box"},)"
                       R"({"name":"SaucerNonEatable","shape":"cylinder"}]})",
                       "decor");
    ModelRoot root(model.dir());
    // Built but not started, so the refusal comes from a step and the harness is torn down.
    GameHarnessOptions o;
    o.framesAfterLoad = 0;
    GameHarness h(o);
    try {
        StepUntilSorted(h);
        ADD_FAILURE() << "the food was accepted";
    } catch (const ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("Models/W1_F0"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("no part the ants can eat"), std::string::npos);
    }
}

TEST(ColonyFood, TheStoredCountPicksTheFoodModuloTheWorldsFoodsAndWraps) {
    MemoryPrefStore prefs;
    prefs.SetInt("ate_food_w0", 7);  // world 0 has 3 foods: 7 shows food 1
    GameHarness h(Options(&prefs));
    EXPECT_EQ(TC().LastLoadedFood(), 1);
    EXPECT_EQ(TC().TargetObjectParent->name(), "CheeseWedge");

    // Switching in the middle of a slide is safe: the old slide stops with its food.
    TC().SetTargetObjectParent(false);
    EXPECT_EQ(TC().LastLoadedFood(), 2);
    EXPECT_EQ(TC().TargetObjectParent->name(), "Cake");
    EXPECT_EQ(prefs.GetInt("total_ate_food", 0), 1);
    ASSERT_TRUE(StepUntilSorted(h));

    TC().SetTargetObjectParent(false);
    EXPECT_EQ(TC().LastLoadedFood(), 0);
    EXPECT_EQ(TC().TargetObjectParent->name(), "Apple");
    EXPECT_EQ(prefs.GetInt("total_ate_food", 0), 2);
    h.Step();
    EXPECT_EQ(h.CountLive<TargetController>(), 1);
    EXPECT_EQ(h.Find("CheeseWedge"), nullptr);
    EXPECT_EQ(h.Find("Cake"), nullptr);
}

TEST(ColonyFood, LoadingTheNextFoodSendsTheAntEaterAwayAndEmptiesTheWaitingList) {
    GameHarness h;
    ASSERT_TRUE(StepUntilSorted(h));
    TargetController& tc = TC();
    tc.AntEater->SetActive(true);
    tc.isAntEaterActive = true;
    tc.waitingAntCount = 1;
    tc.tmpWaitedAntList.push_back(&FirstAnt());
    UIController::instance->UseTrapButton->SetActive(true);

    tc.SetTargetObjectParent(false);
    EXPECT_FALSE(tc.AntEater->activeSelf());
    EXPECT_FALSE(tc.isAntEaterActive);
    EXPECT_EQ(tc.waitingAntCount, 0);
    EXPECT_TRUE(tc.tmpWaitedAntList.empty());
    EXPECT_FALSE(UIController::instance->UseTrapButton->activeSelf());
    EXPECT_EQ(tc.currentCargoCount, 0);
}

TEST(ColonyFood, TheTapButtonShowsFromTheThirdFoodOrOnceItsLessonIsDone) {
    struct Case {
        int ateFood0;
        int tapLessonDone;
        bool shown;
    } cases[] = {{0, 0, false}, {1, 0, false}, {2, 0, true}, {0, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "ate_food_w0 " << c.ateFood0 << ", lesson " << c.tapLessonDone);
        MemoryPrefStore prefs;
        prefs.SetInt("ate_food_w0", c.ateFood0);
        prefs.SetInt("IS_TAP_GUIDENCE_COMPLETED", c.tapLessonDone);
        GameHarness h(Options(&prefs));
        TC().SetTargetObjectParent(false);
        EXPECT_EQ(UIController::instance->ClickerButton->activeSelf(), c.shown);
    }
}

TEST(ColonyFood, AMissingOrMalformedModelStopsTheGameNamingTheFile) {
    struct Case {
        std::filesystem::path root;
        const char* says;
    } cases[] = {{FixtureDir() / "broken", "unknown field \"postion\""},
                 {FixtureDir() / "none", "no such model file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root.string());
        ModelRoot root(c.root);
        GameHarness h(Options(nullptr, 0));
        try {
            h.Step();  // the colony's first frame loads the food
            ADD_FAILURE() << "the game went on without its food";
        } catch (const ResourceError& e) {
            EXPECT_THAT(e.what(), HasSubstr("W1_F0.json"));
            EXPECT_THAT(e.what(), HasSubstr(c.says));
        }
    }
}

// The shipped foods: every world has one for each of its food indices, each loads, has eatable
// parts, parts to climb to and decorations; the first three foods of world 0 hold enough parts
// for the deliveries that start the tutorial chests and the first-food events.
TEST(ColonyFood, EveryWorldShipsLoadableFoodsWithEnoughParts) {
    for (int w = 0; w < WorldTable::WorldCount; ++w) {
        const int foods = WorldTable::Entries[size_t(w)].levelCount;
        for (int i = 0; i < foods; ++i) {
            const std::string name = "W" + std::to_string(w + 1) + "_F" + std::to_string(i);
            SCOPED_TRACE(name);
            ASSERT_NO_THROW(Resources::LoadModel("Models/" + name));
            std::ifstream in(std::filesystem::path(Resources::root()) / "models" /
                             (name + ".json"));
            const nlohmann::json model = nlohmann::json::parse(in);
            int eatable = 0, high = 0, decorations = 0;
            auto walk = [&](auto&& self, const nlohmann::json& part, float parentY) -> void {
                const float y =
                    parentY + (part.contains("position") ? part["position"][1].get<float>() : 0.f);
                const std::string n = part["name"];
                if (n.find("NonEatable") != std::string::npos) {
                    ++decorations;
                } else {
                    ++eatable;
                    if (y >= 0.6f)
                        ++high;
                }
                for (const auto& child : part.value("children", nlohmann::json::array()))
                    self(self, child, y);
            };
            for (const auto& part : model["children"])
                walk(walk, part, 0.f);
            // The first foods must last until their counted deliveries: 30 on the first, 40 on
            // the second, 80 on the third.
            static constexpr int kFirstWorldNeeds[] = {30, 40, 80};
            EXPECT_GE(eatable, w == 0 ? kFirstWorldNeeds[i] : 1);
            EXPECT_GT(high, 0);
            EXPECT_GT(decorations, 0);
        }
    }
}

}  // namespace
}  // namespace ac
