/*
 * Drives the internet checker inside a full game harness, with game time advanced in steps and a
 * recorder in place of the ad service. A check starts two pings; the tests script the answers,
 * then look at the verdict and at how many rewarded videos were requested. A loaded video
 * suppresses the pings, lost reachability makes the verdict false without them, and an unanswered
 * ping does so after five seconds. The last tests use real loopback sockets and a one-shot web
 * probe, so they alternate waiting in real time with stepping the game.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/MainThread.h"
#include "popups/AdController.h"
#include "services/InternetChecker.h"
#include "services/InternetConnect.h"
#include "services/PingService.h"
#include "support/GameHarness.h"
#include "support/LoopbackServer.h"
#include "support/RecordingAdMediation.h"
#include "support/ScriptedPings.h"

namespace ac {
namespace {

class ConnectivityTest : public ::testing::Test {
protected:
    // The ping service is a parameter so that a test can pass its own in place of the scripted
    // one. Both services go into the options before the harness is built, since the game starts up
    // inside that constructor.
    void Boot(PingService* pings) {
        GameHarnessOptions o;
        o.services.ads = &ads;
        o.services.pings = pings;
        harness = std::make_unique<GameHarness>(o);
        ASSERT_NE(InternetChecker::Instance, nullptr);
    }
    InternetChecker& checker() { return *InternetChecker::Instance; }
    int Loads() const { return ads.Count("LoadRewardedVideo"); }

    RecordingAdMediation ads;
    ScriptedPings pings;
    // Declared last, so it is destroyed first, while the ads and pings it was given pointers to
    // still exist.
    std::unique_ptr<GameHarness> harness;
};

TEST_F(ConnectivityTest, WithAVideoLoadedNoPingIsSent) {
    ads.loaded = true;
    Boot(&pings);
    harness->StepSeconds(30);
    EXPECT_TRUE(pings.started.empty());
    EXPECT_FALSE(checker().IsInternetActive());
}

TEST_F(ConnectivityTest, TheFirstAnsweredCheckAsksForAVideoOnceAndLaterOnesDoNot) {
    pings.answerAtOnce = true;
    Boot(&pings);
    // Requests made during start-up are dropped, so Loads counts only what the checks ask for.
    ads.ClearCalls();
    harness->Step(2);  // the first check runs at once
    ASSERT_EQ(pings.started.size(), 2u);
    EXPECT_EQ(pings.started[0]->address, checker().pingAddresses[0]);
    EXPECT_EQ(pings.started[1]->address, checker().pingAddresses[1]);
    EXPECT_TRUE(checker().IsInternetActive());
    EXPECT_EQ(Loads(), 1);
    harness->StepSeconds(20);
    // Two pings from the first check plus two from each of the four checks in 20 seconds make 10.
    EXPECT_EQ(pings.started.size(), 10u);  // every 5 seconds
    EXPECT_EQ(Loads(), 1);
}

TEST_F(ConnectivityTest, NoReachabilityTurnsTheVerdictFalseAtOnceAndItsReturnAsksForAVideoOnce) {
    pings.answerAtOnce = true;
    Boot(&pings);
    harness->Step(2);
    ASSERT_TRUE(checker().IsInternetActive());
    ads.ClearCalls();

    harness->backend().SetReachability(NetworkReachability::NotReachable);
    const size_t before = pings.started.size();
    harness->StepSeconds(5);
    EXPECT_FALSE(checker().IsInternetActive());
    EXPECT_EQ(pings.started.size(), before);  // no pings without a network

    harness->backend().SetReachability(NetworkReachability::ReachableViaCarrier);
    harness->StepSeconds(5);
    EXPECT_TRUE(checker().IsInternetActive());
    // The request follows the change from false to true. The next 10 seconds bring further
    // successful checks, but the verdict is already true and the count stays at 1.
    EXPECT_EQ(Loads(), 1);
    harness->StepSeconds(10);
    EXPECT_EQ(Loads(), 1);
}

TEST_F(ConnectivityTest, ASecondPingThatNeverAnswersTurnsTheVerdictFalseAfterFiveSeconds) {
    pings.answerAtOnce = true;
    Boot(&pings);
    harness->Step(2);
    ASSERT_TRUE(checker().IsInternetActive());

    pings.answerAtOnce = false;
    // Stepping stops as soon as the second check has started both its pings, so the seconds below
    // are measured from the start of that check.
    ASSERT_TRUE(harness->StepUntil([&] { return pings.started.size() == 4; }, 6 * 60));
    // The list still holds the first check's pings at 0 and 1, so index 2 is the first ping of the
    // second check.
    pings.Answer(2);  // the first ping of this check answers, the second never does
    harness->StepSeconds(4.5);
    // While a check is running the earlier verdict stands. At 4.5 seconds it is still true; one
    // more second makes 5.5 and passes the limit.
    EXPECT_TRUE(checker().IsInternetActive());
    harness->StepSeconds(1);
    EXPECT_FALSE(checker().IsInternetActive());
}

TEST_F(ConnectivityTest, TimeStopsWithTheWorldPanelAndSoDoChecks) {
    Boot(&pings);
    harness->Step(2);
    ASSERT_EQ(pings.started.size(), 2u);
    // A scale of zero stops game time but not the frames, so no new check comes due and the
    // five-second limit does not run out either.
    harness->engine().SetTimeScale(0.f);
    harness->StepSeconds(30);
    EXPECT_EQ(pings.started.size(), 2u);
    EXPECT_FALSE(checker().IsInternetActive());  // the running check waits for its pings
    pings.Answer(0);
    pings.Answer(1);
    // Time is still stopped here: noticing an answered ping takes a frame, not game time.
    harness->Step();
    EXPECT_TRUE(checker().IsInternetActive());
}

// The platform's pings, kept visible so that the test can wait for their sockets.
class WatchedPings : public PingService {
public:
    // The ping is shared between the list and the returned request, so it can still be waited for
    // after the checker has dropped its request.
    std::unique_ptr<PingRequest> StartPing(const std::string& address) override {
        auto ping = std::make_shared<Ping>(address);
        started.push_back(ping);
        return std::make_unique<Request>(ping);
    }
    void WaitAll() {
        for (const auto& p : started)
            p->WaitFinished(std::chrono::milliseconds(2000));
    }
    std::vector<std::shared_ptr<Ping>> started;

private:
    class Request : public PingRequest {
    public:
        explicit Request(std::shared_ptr<Ping> p) : ping_(std::move(p)) {}
        bool isDone() const override { return ping_->isDone(); }

    private:
        std::shared_ptr<Ping> ping_;
    };
};

TEST_F(ConnectivityTest, RealPingsToALoopbackListenerAnswer) {
    LoopbackServer server;
    WatchedPings real;
    Boot(&real);
    const std::string address = "127.0.0.1:" + std::to_string(server.port());
    checker().pingAddresses = {address, address};
    // Waiting for four pings means waiting for the second check, which begins after the addresses
    // were replaced.
    ASSERT_TRUE(harness->StepUntil([&] { return real.started.size() == 4; }, 6 * 60));
    // Sockets answer in real time, which stepping does not supply. Once they have finished, one
    // step lets the checker see it.
    real.WaitAll();
    harness->Step();
    EXPECT_TRUE(checker().IsInternetActive());
}

// --- the one-shot web probe ---

std::optional<bool> Probe(GameHarness& h, const std::string& url) {
    InternetConnect* probe = h.Find("InternetChecker")->GetComponent<InternetConnect>();
    probe->probeUrl = url;
    // Stays empty until the callback runs, so a probe that gives no answer compares equal to
    // neither true nor false and fails either expectation.
    std::optional<bool> result;
    probe->StartRoutine(probe->CheckInternetConnection([&](bool ok) { result = ok; }));
    // At most 200 rounds of up to 10 milliseconds, about two seconds in all. The wait gives the
    // reply time to arrive, and the step lets the routine go on with it.
    for (int i = 0; i < 200 && !result; ++i) {
        MainThread::WaitForPosted(std::chrono::milliseconds(10));
        h.Step();
    }
    return result;
}

TEST(InternetProbe, OneGetTellsWhetherTheAddressWasReached) {
    GameHarness h;
    LoopbackServer server;
    EXPECT_EQ(Probe(h, server.url("/")), true);
    EXPECT_EQ(server.requests.load(), 1);
    // The server is reached and replies, yet an error status still counts as not connected.
    server.status = 503;
    EXPECT_EQ(Probe(h, server.url("/")), false);
    EXPECT_EQ(Probe(h, ""), false);  // no address configured
    EXPECT_EQ(Probe(h, "ftp://127.0.0.1/"), false);
}

}  // namespace
}  // namespace ac
