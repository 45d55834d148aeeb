// The three chest lessons: each lesson chest brings its overlay, whose hand points at the chest;
// the chest's tap closes the lesson; after all three the tripled level-end reward and the regular
// chests follow.
#include <cmath>

#include "hazards/Chest.h"
#include "hazards/ChestController.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/RectTransform.h"
#include "popups/Popup.h"
#include "tutorial/TutorialFixture.h"

namespace ac::testing {
namespace {

class ChestLessonTest : public TutorialTest {
protected:
    // A new player past the upgrade lessons; the tap lesson is still open.
    void BootNewPlayer() {
        Boot([](PrefStore& p) {
            p.SetInt(SaveKeys::IsSpeedGuidanceCompleted, 1);
            p.SetInt(SaveKeys::IsWorkerGuidanceCompleted, 1);
            p.SetInt(SaveKeys::IsPowerGuidanceCompleted, 1);
        });
    }
    Chest& LessonChest() { return *ChestController::Instance->chests.front(); }
    Chest& RightChest() { return *ChestController::Instance->chests.back(); }
    static bool Moving(const Chest& c) { return !c.animator->IsInState("Default"); }
    // Where a point of the field is on the interface canvas.
    Vec2 OnCanvas(const Vec3& world) {
        const Vec3 screen = Camera::main->WorldToScreenPoint(world);
        return UIEventSystem::ScreenToCanvas({screen.x, screen.y}, h().backend().screenWidth(),
                                             h().backend().screenHeight());
    }
    // A finger lands on the chest and lifts again.
    void Tap(Chest& c) {
        const Vec3 screen =
            Camera::main->WorldToScreenPoint(c.transform().position() + Vec3(0.f, 0.3f, 0.f));
        Input::BeginTouch(0, {screen.x, screen.y});
        h().Step(1);
        Input::EndTouch(0, {screen.x, screen.y});
        h().Step(1);
    }
    bool AntsStandStill(int frames) {
        TargetController& colony = *TargetController::instance;
        std::vector<Vec3> before;
        for (MoveAnt* ant : colony.AntList)
            before.push_back(ant->transform().position());
        h().Step(frames);
        for (size_t i = 0; i < colony.AntList.size(); ++i) {
            MoveAnt* ant = colony.AntList[i];
            if (ant->transform().position() != before[i] || !ant->anim->IsInState("Default"))
                return false;
        }
        return !colony.AntList.empty();
    }
};

TEST_F(ChestLessonTest,
       EachLessonChestShowsItsLessonAndItsTapClosesItThenTheTripledRewardAndRegularChestsFollow) {
    BootNewPlayer();
    struct Case {
        PopupType reward;
        int index;
        std::string_view key;
        const char* text;
    } cases[] = {
        {PopupType::GOLD2X, 0, SaveKeys::IsX2GoldGuidanceCompleted,
         "Gold chest allows you to earn 2 times gold"},
        {PopupType::SPEED2X, 1, SaveKeys::IsX2SpeedGuidanceCompleted,
         "Blue chest gives you strength to speed up your ants"},
        {PopupType::ANT_FORCE, 2, SaveKeys::IsAntForceGuidanceCompleted,
         "Chest of power summons reinforcement ants"},
    };
    h().StepSeconds(3);  // the colony is at work
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        LessonChest().InitChest(static_cast<int>(c.reward), false);
        ASSERT_TRUE(StepUntilShowing(10 * 60));
        ChestSampleGuidanceAction* step = Showing<ChestSampleGuidanceAction>();
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->index, c.index);
        EXPECT_TRUE(IsShown("ChestGuidanceCanvas"));
        EXPECT_TRUE(IsShown("ChestHand"));
        EXPECT_FALSE(IsShown("BottomButtonsArea"));

        // The chest cannot be tapped while the text is typed.
        ASSERT_TRUE(Typing());
        EXPECT_FALSE(LessonChest().col->enabled());
        Tap(LessonChest());
        EXPECT_EQ(prefs.GetInt(c.key, 0), 0);
        ASSERT_TRUE(StepUntilTyped());
        EXPECT_EQ(LabelText("ChestGuidanceText"), c.text);
        EXPECT_TRUE(LessonChest().col->enabled());
        EXPECT_TRUE(AntsStandStill(60)) << "the colony holds while the lesson shows";

        // The hand hangs over the chest where it stands, wherever the field has put it.
        const Vec2 hand =
            h().Find("ChestHand")->GetComponent<RectTransform>()->canvasRect().center();
        const Vec2 chest =
            OnCanvas(LessonChest().transform().position() + LessonChest().col->center);
        EXPECT_LT(std::hypot(hand.x - chest.x, hand.y - chest.y), 120.f)
            << "hand at " << hand.x << "," << hand.y << ", chest at " << chest.x << "," << chest.y;

        Tap(LessonChest());
        EXPECT_EQ(prefs.GetInt(c.key, 0), 1);
        EXPECT_FALSE(IsShown("ChestGuidanceCanvas"));
        EXPECT_FALSE(IsShown("ChestHand"));
        EXPECT_TRUE(IsShown("BottomButtonsArea"));
        EXPECT_EQ(queue().currentAction, nullptr) << "cleared the frame after the tap";
        EXPECT_FALSE(Moving(LessonChest())) << "back at rest, waiting for the next lesson chest";
        EXPECT_FALSE(AntsStandStill(30)) << "the ants walk again";

        if (c.reward == PopupType::SPEED2X) {
            // The x2 speed chest's tap asks for the tap lesson once the screen is free.
            ASSERT_TRUE(StepUntilShowing(5 * 60));
            ASSERT_NE(Showing<BottomSampleGuidanceAction>(), nullptr);
            EXPECT_EQ(Showing<BottomSampleGuidanceAction>()->index, 3);
            ASSERT_TRUE(StepUntilTyped());
            for (int tap = 0; tap < 20; ++tap)
                ASSERT_TRUE(h().PressButton("TapGuidanceButton"));
            EXPECT_TRUE(flags().GetTapGuidanceValue());
            h().Step(2);
            EXPECT_EQ(queue().currentAction, nullptr);
        }
    }

    // The tripled level-end reward is offered now.
    PopupController::instance->OpenPopup(PopupType::CONGRATS);
    h().Step();
    EXPECT_EQ(PopupController::instance->GetPopupByType(PopupType::CONGRATS)->collectText->text,
              "Collect x3");
    PopupController::instance->CloseLastPopup();
    h().Step();

    // The regular chests wait for the next start of the scene. The right chest comes only as a
    // regular one (30 to 50 seconds after the start).
    EXPECT_FALSE(h().StepUntil([this] { return Moving(RightChest()); }, 60 * 60));
    h().LoadGameScene();
    EXPECT_TRUE(h().StepUntil([this] { return Moving(RightChest()); }, 51 * 60));
}

TEST_F(ChestLessonTest, BeforeTheThreeChestLessonsTheLevelEndRewardIsNotTripled) {
    BootNewPlayer();
    prefs.SetInt(SaveKeys::IsX2GoldGuidanceCompleted, 1);
    prefs.SetInt(SaveKeys::IsX2SpeedGuidanceCompleted, 1);
    PopupController::instance->OpenPopup(PopupType::CONGRATS);
    h().Step();
    EXPECT_EQ(PopupController::instance->GetPopupByType(PopupType::CONGRATS)->collectText->text,
              "Collect");
}

TEST_F(ChestLessonTest, WhileAnUpgradeLessonShowsTheLessonChestWaitsItsTurnAndIgnoresTaps) {
    Boot([](PrefStore& p) {
        p.SetInt(SaveKeys::IsWorkerGuidanceCompleted, 1);
        p.SetInt(SaveKeys::IsPowerGuidanceCompleted, 1);
    });
    GoldController::instance->SetTotalGold(100000.f);
    ASSERT_TRUE(StepUntilShowing());
    ASSERT_NE(Showing<BottomSampleGuidanceAction>(), nullptr);
    LessonChest().InitChest(static_cast<int>(PopupType::GOLD2X), false);
    ASSERT_TRUE(h().StepUntil([this] { return LessonChest().col->enabled(); }, 10 * 60));
    ASSERT_TRUE(StepUntilTyped());
    Tap(LessonChest());
    EXPECT_EQ(prefs.GetInt(SaveKeys::IsX2GoldGuidanceCompleted, 0), 0)
        << "a tap through the upgrade lesson's dim is ignored";
    EXPECT_FALSE(IsShown("ChestGuidanceCanvas"));

    ASSERT_TRUE(h().PressButton("SpeedGuidanceButton"));
    ASSERT_TRUE(
        h().StepUntil([this] { return Showing<ChestSampleGuidanceAction>() != nullptr; }, 60))
        << "the upgrade lesson's repeated requests pass by first";
    EXPECT_TRUE(IsShown("ChestGuidanceCanvas"));
    ASSERT_TRUE(StepUntilTyped());
    Tap(LessonChest());
    EXPECT_EQ(prefs.GetInt(SaveKeys::IsX2GoldGuidanceCompleted, 0), 1);
}

}  // namespace
}  // namespace ac::testing
