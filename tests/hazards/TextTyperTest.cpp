// The typewriter writes a text one UTF-16 character at a time onto whatever the label shows.
#include <gtest/gtest.h>

#include "hazards/TextTyper.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/UIWidgets.h"
#include "support/GameHarness.h"

namespace ac {
namespace {

class TextTyperTest : public ::testing::Test {
protected:
    TextTyperTest() {
        GameObject& g = h_.engine().CreateObject("TypedLabel");
        label_ = &g.AddComponent<Label>();
        button_ = &g.AddComponent<Button>();
        col_ = &g.AddComponent<BoxCollider>();
    }
    TextTyper& typer() { return *TextTyper::instance; }
    // Starts a run from inside a frame, as the game's callers do; the frame's time is its start.
    void TypeInAFrame(const std::string& text, Label* label, float duration, Button* b = nullptr,
                      BoxCollider* col = nullptr) {
        bool started = false;
        typer().Invoke("Type", 0.f, [=, this, &started] {
            typer().TriggerAntEaterText(text, label, duration, b, col);
            started = true;
        });
        ASSERT_TRUE(h_.StepUntil([&] { return started; }, 3));
    }

    GameHarness h_;
    Label* label_ = nullptr;
    Button* button_ = nullptr;
    BoxCollider* col_ = nullptr;
};

TEST_F(TextTyperTest, TwentyCharactersAtTwoHundredthsAreCompleteAfterFourTenths) {
    const std::string text = "Tap the chest now!!!";
    ASSERT_EQ(text.size(), 20u);
    TypeInAFrame(text, label_, 0.02f, button_, col_);
    EXPECT_FALSE(typer().IsTextWriterCompleted());
    EXPECT_EQ(label_->text, "T");
    EXPECT_FALSE(button_->interactable);
    EXPECT_FALSE(col_->enabled());
    h_.Step(23);
    EXPECT_FALSE(typer().IsTextWriterCompleted());
    h_.Step(1);  // 24 frames: 0.4 s
    EXPECT_TRUE(typer().IsTextWriterCompleted());
    EXPECT_EQ(label_->text, text);
    EXPECT_TRUE(button_->interactable);
    EXPECT_TRUE(col_->enabled());
}

TEST_F(TextTyperTest, AppendsToWhatTheLabelShowsAndCountsACharacterBeyondTheBasicPlaneTwice) {
    label_->text = "> ";
    const std::string text = "a\xC3\xB1\xF0\x9F\x90\x9C";  // a, n with tilde, an ant emoji
    EXPECT_EQ(TextTyper::Utf16Length(text), 4);
    TypeInAFrame(text, label_, 0.05f);
    h_.Step(6);  // 0.1 s: the third step, the first half of the pair, writes nothing
    EXPECT_EQ(label_->text, "> a\xC3\xB1");
    h_.Step(3);  // the pair is whole
    EXPECT_EQ(label_->text, "> " + text);
    EXPECT_FALSE(typer().IsTextWriterCompleted());
    h_.Step(3);  // 12 frames: 4 steps of 0.05 s
    EXPECT_TRUE(typer().IsTextWriterCompleted());
}

TEST_F(TextTyperTest, TwoRunsTypeTogetherAndTheFirstToEndSetsCompleted) {
    GameObject& other = h_.engine().CreateObject("OtherLabel");
    Label& second = other.AddComponent<Label>();
    bool started = false;
    typer().Invoke("Type", 0.f, [&] {
        typer().TriggerAntEaterText("abc", label_, 0.05f);
        typer().TriggerAntEaterText("abcdefgh", &second, 0.05f);
        started = true;
    });
    ASSERT_TRUE(h_.StepUntil([&] { return started; }, 3));
    h_.Step(9);  // 0.15 s: the short one is done
    EXPECT_EQ(label_->text, "abc");
    EXPECT_TRUE(typer().IsTextWriterCompleted());
    EXPECT_EQ(second.text, "abcd");
    EXPECT_FALSE(second.text.empty());
    h_.Step(15);
    EXPECT_EQ(second.text, "abcdefgh");
}

}  // namespace
}  // namespace ac
