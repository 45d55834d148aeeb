#pragma once

#include <string_view>

namespace ac {

// Plays the game only through what a player can do: pressing buttons that are shown and
// interactable, tapping and collecting popups, following the tutorial's lessons. It looks at the
// screen (the published controllers and the buttons' states) a few times a second, as a person
// would.
class Autoplayer {
public:
    enum class Policy {
        Idle,         // collects what pops up with its plain choice (it refuses the trap), buys
                      // nothing, never taps
        Greedy,       // also buys the cheapest affordable upgrade at once, keeps a trap for the ant
                      // eater once it knows traps, uses or buys one at each visit, taps in bursts,
                      // takes the flying ant's boost and taps the chests; once the next world can
                      // be bought it saves for it, buys it and moves there
        GreedyPlain,  // buys (worlds too) like the greedy player but never taps nor takes a boost
    };
    static bool ParsePolicy(std::string_view text, Policy& out);
    static const char* PolicyName(Policy p);

    // A person reacts a few times a second, not every frame.
    static constexpr int kReactionFrames = 20;
    // Greedy tapping, as a thumb does it: five taps a second for five seconds, then a pause
    // until the half minute is over.
    static constexpr int kBurstPeriodFrames = 30 * 60;
    static constexpr int kBurstTaps = 25;
    static constexpr int kFramesBetweenTaps = 12;
    static constexpr int kChestFinger = 7;

    explicit Autoplayer(Policy policy) : policy_(policy) {}
    // Called once a frame, before the frame runs.
    void Tick();
    int presses() const { return presses_; }
    int purchases() const { return purchases_; }
    int taps() const { return taps_; }
    int chestTaps() const { return chestTaps_; }
    int flyAntPresses() const { return flyAntPresses_; }
    int worldsBought() const { return worldsBought_; }
    // Gold the welcome popups offered and the player took, since the run began.
    double offlineGold() const { return offlineGold_; }

private:
    bool Press(class Button* button);
    // A lesson on the screen comes first, as for a new player: wait until its text is typed,
    // then press what it highlights (a chest lesson's chest is tapped on the field, by either
    // player). True while a lesson shows, so nothing else is done.
    bool FollowLesson();
    bool AnswerPopup();
    bool UseTrap();
    bool BuyCheapest();
    // The next world's entry is open for buying: the player saves for it.
    bool NextWorldBuyable() const;
    // Opens the world panel when the next world is affordable, buys it there, and closes the
    // panel when it was opened with nothing to buy (a popup's change-world choice opens it).
    bool MoveOnToNextWorld();
    // Taps the HUD's tap button whenever it is shown and pressable; what a tap does is the tap
    // mechanic's business, so this plays it as soon as the game gives its button a press.
    void TapInBursts();
    // Taps a chest that stands on the field, with a finger of its own, lifted the next frame.
    bool TapChest();
    void LiftFinger();
    // Presses the flying ant while it crosses the screen.
    bool CatchFlyAnt();

    Policy policy_;
    long long frame_ = 0;
    int presses_ = 0;
    int purchases_ = 0;
    int taps_ = 0;
    int chestTaps_ = 0;
    bool fingerDown_ = false;
    int flyAntPresses_ = 0;
    int worldsBought_ = 0;
    double offlineGold_ = 0.0;
};

}  // namespace ac
