/*
 * Checks how game events leave the program, first through LocalAnalytics, which appends them to a
 * file as JSON lines, then through EventTrackController, which turns game milestones into events.
 * The file tests write to a temporary folder and read the lines back, or aim at a missing folder
 * to see the failure counted and logged. The tracker tests need a GameHarness, which builds the
 * scene that sets EventTrackController::instance and records what is sent. One of them replaces
 * the installed services with an empty set to show that reports are then dropped quietly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Debug.h"
#include "platform/ManualClock.h"
#include "services/EventTrackController.h"
#include "services/LocalAnalytics.h"
#include "support/GameHarness.h"
#include "support/JsonLines.h"
#include "support/TempDir.h"

namespace ac {
namespace {

TEST(AnalyticsLocal, AppendsOneJsonLinePerEventAcrossRuns) {
    test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const auto file = LocalAnalytics::FileIn(dir.path());
    ManualClock clock;
    {
        // The inner scope ends this logger before the second one opens the same file, as two runs
        // of the game would. Had the second truncated the file, one line would be left instead of
        // two.
        LocalAnalytics first(file, &clock);
        first.Send(EventService::Attribution, "TRACK_APP_CLOSED", {{"Level", std::string("0")}});
    }
    LocalAnalytics second(file);
    // The quotes inside the value must be escaped in the file, or the line would not parse; the
    // number must come back as a number, not as text.
    second.Send(EventService::Analytics, "VX_level_complete_3", {{"n", 3}, {"q", "say \"hi\""}});
    EXPECT_EQ(second.failedWrites(), 0);

    const auto lines = test::ReadJsonLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["service"], "attribution");
    EXPECT_EQ(lines[0]["event"], "TRACK_APP_CLOSED");
    EXPECT_EQ(lines[0]["params"]["Level"], "0");
    // The manual clock has not been moved since the event was sent, so reading it again gives the
    // same moment. The second logger got no clock, and its line therefore has no "utc" field at
    // all.
    EXPECT_EQ(lines[0]["utc"], DateTime::UtcNow(clock).ToString());
    EXPECT_EQ(lines[1]["service"], "analytics");
    EXPECT_EQ(lines[1]["params"]["n"], 3);
    EXPECT_EQ(lines[1]["params"]["q"], "say \"hi\"");
    EXPECT_FALSE(lines[1].contains("utc"));
}

TEST(AnalyticsLocal, AnEventThatCannotBeWrittenIsLoggedAndLost) {
    test::TempDir dir;
    Debug::SetEnabled(true);
    Debug::SetCapture(true);
    Debug::ClearCaptured();
    // The folder was removed under the game's feet.
    LocalAnalytics events(LocalAnalytics::FileIn(dir.path() / "gone"));
    events.Send(EventService::Analytics, "VX_F1_Half_Completed", {});
    // A second send shows that the first failure does not stop the logger: it tries again and
    // counts again.
    events.Send(EventService::Analytics, "VX_F1_Half_Completed", {});
    EXPECT_EQ(events.failedWrites(), 2);
    EXPECT_TRUE(Debug::Contains("VX_F1_Half_Completed lost"));
    // Capture is shared by the whole process, so it is switched off and emptied here to leave no
    // messages for later tests.
    Debug::SetCapture(false);
    Debug::ClearCaptured();
}

// Accepts exactly six lowercase letters or digits: "abc123" passes, "abc12" is too short and
// "Abc123" has a capital.
bool IsToken(const std::string& t) {
    if (t.size() != 6)
        return false;
    for (char c : t) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

TEST(AnalyticsEventTrack, FirstFoodMilestonesSendTheAttributionTokenThenTheAnalyticsName) {
    GameHarness h;
    EventTrackController* tracker = EventTrackController::instance;
    ASSERT_NE(tracker, nullptr);
    const struct {
        void (EventTrackController::*op)();
        // A reference into the tracker's own string, so the rows are valid as long as the tracker
        // lives.
        const std::string& token;
        const char* name;
    } rows[] = {
        {&EventTrackController::TrackFirstFoodQuarterCompleted,
         tracker->AndroidFirstFoodQuarterComplete, "VX_F1_Quarter_Completed"},
        {&EventTrackController::TrackFirstFoodHalfCompleted, tracker->AndroidFirstFoodHalfComplete,
         "VX_F1_Half_Completed"},
        {&EventTrackController::TrackFirstFoodThreeQuarterCompleted,
         tracker->AndroidFirstFoodThreeQuarterComplete, "VX_F1_ThreeQuarter_Completed"},
    };
    std::vector<std::string> tokens;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Clearing first leaves just the two events of this row, so the indices 0 and 1 below show
        // their order.
        h.analytics().Clear();
        (tracker->*row.op)();
        const auto& events = h.analytics().events();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].service, EventService::Attribution);
        EXPECT_EQ(events[0].name, row.token);
        EXPECT_TRUE(IsToken(row.token)) << row.token;
        EXPECT_EQ(events[1].service, EventService::Analytics);
        EXPECT_EQ(events[1].name, row.name);
        tokens.push_back(row.token);
    }
    // Comparing all three pairs catches a token pasted into two milestones, which the checks
    // inside the loop would let through.
    EXPECT_NE(tokens[0], tokens[1]);
    EXPECT_NE(tokens[1], tokens[2]);
    EXPECT_NE(tokens[0], tokens[2]);
}

TEST(AnalyticsEventTrack, ReportsWithoutAnAnalyticsServiceAreSkipped) {
    GameHarness h;
    GameServices none;
    GameServices::Install(none);  // the harness puts its own back when it goes
    EventTrackController::instance->TrackFirstFoodQuarterCompleted();
    EventTrackController::instance->AppClosedEvent(3);
    // The harness's recorder staying empty shows that the tracker uses the services installed now,
    // not ones it remembered from scene start.
    EXPECT_TRUE(h.analytics().events().empty());
}

}  // namespace
}  // namespace ac
