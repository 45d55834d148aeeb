// The game program itself, run as a child process: its command line, the message without a
// display, screenshots, and the click hook driven through SDL's own event queue.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PngReader.h"

namespace ac {
namespace {

namespace fs = std::filesystem;

// What one run of the program left behind. The exit code stays -1 unless the command ended by a
// normal exit.
struct Result {
    int exitCode = -1;
    std::string out, err;
};

class SdlAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        bin_ = fs::path(ANTCOLONY_BIN_DIR) / "apps" / "antcolony" / "antcolony";
        // Skipping returns from SetUp here, so dir_ is still empty when TearDown runs.
        if (!fs::exists(bin_))
            GTEST_SKIP() << "the antcolony program is not built: " << bin_;
        // The process id separates test processes running at the same time, and the counter
        // separates the tests within one process, so no two tests share a save.
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("antcolony-apptest-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // With an error code remove_all reports a failure instead of throwing, so a leftover
        // folder does not fail the test.
        std::error_code ec;
        if (!dir_.empty())
            fs::remove_all(dir_, ec);
    }
    // A file that cannot be opened gives an empty string, so a check for some text in it fails
    // instead of throwing.
    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Runs the game with the arguments; `env` goes before it (for instance "env -u DISPLAY").
    Result Run(const std::string& args, const std::string& env = "") {
        const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
        // The shell splits this line. The program and output paths are quoted here, but args goes
        // in as it is, so callers put their own quotes around paths. Each run overwrites the
        // output files of the one before.
        const std::string cmd = env + " '" + bin_.string() + "' " + args + " >'" + out.string() +
                                "' 2>'" + err.string() + "'";
        const int status = std::system(cmd.c_str());
        Result r;
        // system returns a wait status, not the exit code: on Linux an exit with 2 comes back as
        // 512 and is unpacked to 2 here.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Slurp(out);
        r.err = Slurp(err);
        return r;
    }
    // The folder is only named, not created; the program makes it. Runs within one test share it,
    // which lets a later run find what an earlier one saved.
    std::string DataDir() const { return "--data-dir '" + (dir_ / "data").string() + "'"; }

    fs::path bin_, dir_;
};

TEST_F(SdlAppTest, HelpAndVersionAnswerAndUnknownOptionsAreRefused) {
    const Result version = Run("--version");
    EXPECT_EQ(version.exitCode, 0);
    // Compared whole, so any extra line on the standard output fails the test.
    EXPECT_EQ(version.out, std::string("antcolony ") + ANTCOLONY_VERSION + "\n");

    const Result help = Run("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--data-dir", "--seed", "--screenshot", "--frames"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }

    // One case for each way to be wrong: an unknown option, a value that is no number, a negative
    // count, a size that is well formed but refused, a missing value and a zero count.
    for (const char* bad :
         {"--bogus", "--seed x", "--frames -3", "--size 10x10", "--data-dir", "--frame-stats 0"}) {
        const Result r = Run(bad);
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.err.find("Usage"), std::string::npos) << bad;
    }
}

TEST_F(SdlAppTest, WithoutADisplayItSaysHowToGoOnInOneLine) {
    // The variables are removed from the child's environment, so a display on the machine that
    // runs the tests cannot be found.
    const Result r = Run(DataDir(), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    for (const char* part : {"display", "--screenshot", "antcolony-sim"}) {
        EXPECT_NE(r.err.find(part), std::string::npos) << part << " in: " << r.err;
    }
    EXPECT_FALSE(fs::exists(dir_ / "data")) << "nothing is created before the display is known";
}

TEST_F(SdlAppTest, FrameStatsMeasureTheWindowsFramesAndQuit) {
    const Result r = Run(DataDir() + " --mute --frame-stats 20", "SDL_VIDEODRIVER=dummy");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Only the fixed parts of the report are looked for, because the measured times differ from
    // machine to machine.
    EXPECT_NE(r.out.find("20 drawn frames"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("of the 16.7 ms budget"), std::string::npos) << r.out;
}

TEST_F(SdlAppTest, ScreenshotWritesTheFrameAsAPngOfTheAskedSize) {
    const fs::path shot = dir_ / "shot.png";
    // The display variables are removed here too: taking a screenshot must work where opening a
    // window does not.
    const Result r = Run(
        DataDir() + " --seed 3 --size 360x640 --frames 160 --screenshot '" + shot.string() + "'",
        "env -u DISPLAY -u WAYLAND_DISPLAY");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const sdltest::DecodedPng png = sdltest::ReadPng(shot);
    ASSERT_TRUE(png.ok()) << png.error;
    EXPECT_EQ(png.width, 360);
    EXPECT_EQ(png.height, 640);
    // Not a blank picture: the field, the HUD and its texts give many colours.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < png.rgba.size(); i += 4) {
        // Packs red, green and blue into one number and leaves alpha out, so (46, 32, 22) becomes
        // 0x2E2016. The casts widen each byte before it is shifted.
        colours.insert(uint32_t(png.rgba[i]) << 16 | uint32_t(png.rgba[i + 1]) << 8 |
                       png.rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 50u);
    EXPECT_TRUE(fs::exists(dir_ / "data" / "prefs.sqlite3")) << "the game kept its store";

    // The folder "no" does not exist, so the picture cannot be written. That ends with 1, apart
    // from the 2 that a wrong command line gives.
    const Result unwritable =
        Run(DataDir() + " --frames 1 --screenshot '" + (dir_ / "no" / "x.png").string() + "'");
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("x.png"), std::string::npos) << unwritable.err;
}

TEST_F(SdlAppTest, TheClickHookBuysThroughRealMouseEventsAndTheStoreKeepsIt) {
    const fs::path shot = dir_ / "after.png";
    const std::string args = DataDir() +
                             " --seed 1 --frames 150 --autotest-set total_gold=1000.0"
                             // The lessons would cover the HUD's buttons.
                             " --autotest-set IS_SPEED_GUIDENCE_COMPLETED=1"
                             " --autotest-set IS_WORKER_GUIDENCE_COMPLETED=1"
                             " --autotest-set IS_POWER_GUIDENCE_COMPLETED=1"
                             " --autotest-click WorkerButton --autotest-click NoSuchButton"
                             " --screenshot '" +
                             shot.string() + "'";
    const Result r = Run(args);
    EXPECT_EQ(r.exitCode, 3) << "a missing button fails the run\n" << r.out << r.err;
    EXPECT_NE(r.out.find("autotest: click WorkerButton"), std::string::npos) << r.out;
    // The hook prints the stored value before and after the click; "(none)" means the key had no
    // value yet.
    EXPECT_NE(r.out.find("autotest: WorkerButton: AntCount_World_0 (none) -> 2"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("autotest: missing button NoSuchButton"), std::string::npos) << r.out;
    // The missing button does not cut the run short: the hook still reaches its end and the
    // screenshot is still written, and only the exit code tells of the failure.
    EXPECT_NE(r.out.find("autotest: done"), std::string::npos) << r.out;
    EXPECT_TRUE(sdltest::ReadPng(shot).ok());

    // The purchase was saved: a second run starts with two ants and buys the third.
    const Result again =
        Run(DataDir() + " --frames 150 --autotest-click WorkerButton --screenshot '" +
            shot.string() + "'");
    // This run is given neither gold nor finished lessons, so the click can succeed only with what
    // the first run left in the store.
    EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_NE(again.out.find("AntCount_World_0 2 -> 3"), std::string::npos) << again.out;
}

TEST_F(SdlAppTest, TheAppStartsWithTheSplashAndAsksForConsentOnceWhereRulesApply) {
    // The splash alone: a dark field with the name, far fewer colours than the game.
    const fs::path shot = dir_ / "splash.png";
    const Result splash = Run(DataDir() + " --frames 30 --screenshot '" + shot.string() + "'");
    ASSERT_EQ(splash.exitCode, 0) << splash.err;
    const sdltest::DecodedPng png = sdltest::ReadPng(shot);
    ASSERT_TRUE(png.ok()) << png.error;
    size_t background = 0;
    // Counts the pixels that match the field's colour exactly, adding 1 for each true comparison.
    for (size_t i = 0; i < png.rgba.size(); i += 4)
        background += png.rgba[i] == 46 && png.rgba[i + 1] == 32 && png.rgba[i + 2] == 22;
    // The array holds four bytes for each pixel, so this asks for more than half of them. For 100
    // pixels, 51 pass since 408 > 400, while 50 give 400 and fail.
    EXPECT_GT(background * 4 * 2, png.rgba.size()) << "most of the splash is its dark field";

    // Consent rules apply: the panel shows on the loader, and its button saves the answer.
    const std::string consent = " --autotest-consent Required --screenshot '" + shot.string() + "'";
    // Both runs get the same consent options and click, so the answer saved by the first is what
    // makes the second differ.
    const Result asked =
        Run(DataDir() + " --frames 200 --autotest-click PolicyAgreeButton" + consent);
    EXPECT_EQ(asked.exitCode, 0) << asked.out << asked.err;
    EXPECT_NE(asked.out.find("autotest: PolicyAgreeButton: policy_agree (none) -> 1"),
              std::string::npos)
        << asked.out;

    // The next start does not ask again: the game scene comes, and no panel button is there.
    const Result again =
        Run(DataDir() + " --frames 200 --autotest-click PolicyAgreeButton" + consent);
    // Here the failing exit code is the wanted result: the click finds no button because the panel
    // was not shown.
    EXPECT_EQ(again.exitCode, 3) << again.out << again.err;
    EXPECT_NE(again.out.find("autotest: missing button PolicyAgreeButton"), std::string::npos)
        << again.out;
}

}  // namespace
}  // namespace ac

namespace ac {
namespace {

TEST_F(SdlAppTest, AShortRunLeavesAnEventLogOfJsonLinesInTheDataFolder) {
    // A screenshot run needs no window, and /dev/null throws the picture away; only the log left
    // in the data folder matters here.
    const Result r = Run(DataDir() + " --seed 1 --screenshot /dev/null --frames 2400");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("services settings"), std::string::npos) << r.err;
    std::ifstream in(dir_ / "data" / "events.jsonl");
    ASSERT_TRUE(in.good());
    std::string line;
    std::vector<nlohmann::json> lines;
    while (std::getline(in, line)) {
        // With exceptions off, a broken line gives a discarded value that is not an object, so the
        // next check fails and prints the line.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        EXPECT_TRUE(j["service"] == "attribution" || j["service"] == "analytics") << line;
        EXPECT_TRUE(j["event"].is_string()) << line;
        EXPECT_TRUE(j["params"].is_object()) << line;
        EXPECT_TRUE(j["utc"].is_string()) << line;
        lines.push_back(j);
    }
    // The first close of an installation is reported with the foods eaten so far.
    ASSERT_FALSE(lines.empty());
    // The close must be the last event written, so a later event would fail this too. The
    // assertion above keeps back() from being called on an empty list.
    EXPECT_EQ(lines.back()["event"], "TRACK_APP_CLOSED");
    EXPECT_EQ(lines.back()["params"]["Level"], "0");
}

TEST_F(SdlAppTest, ABrokenOrMissingModelStopsTheGameNamingTheFile) {
    const fs::path assets = dir_ / "assets";
    // The asset folder holds nothing but this models folder, so the one model file is present only
    // when a case writes it.
    fs::create_directories(assets / "models");
    struct Case {
        const char* what;
        const char* json;  // null: no file at all
    };
    for (Case c :
         {Case{"malformed", "{\"name\": \"Apple\", \"children\": [ {"}, Case{"missing", nullptr}}) {
        SCOPED_TRACE(c.what);
        const fs::path model = assets / "models" / "W1_F0.json";
        // Clears the file left by the case before, without which the "missing" case would find the
        // malformed one. Removing a file that is not there is no error.
        fs::remove(model);
        if (c.json)
            std::ofstream(model) << c.json;
        const Result r = Run(DataDir() + " --assets '" + assets.string() +
                             "' --frames 150 --screenshot '" + (dir_ / "x.png").string() + "'");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("W1_F0.json"), std::string::npos) << r.err;
        // The program must stop before it draws: a picture here would mean that it went on without
        // the model.
        EXPECT_FALSE(fs::exists(dir_ / "x.png"));
    }
}

}  // namespace
}  // namespace ac

namespace ac {
namespace {

// Export, a refused import that changes nothing, an import that replaces the save, and a restore
// of the save the import replaced; none of them needs a display.
TEST_F(SdlAppTest, SavesTravelAsJsonAndBackupsComeBack) {
    const std::string data = "--data-dir '" + (dir_ / "data").string() + "'";
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
    // Gives the data folder a save with a known amount. The fraction in 250.5 makes it easy to
    // tell from the whole numbers imported later.
    ASSERT_EQ(Run(data + " --frames 1 --screenshot '" + (dir_ / "a.png").string() +
                  "' --autotest-set total_gold=250.5")
                  .exitCode,
              0);
    const fs::path exported = dir_ / "save.json";
    Result r = Run(data + " --export-save '" + exported.string() + "'", noDisplay);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(Slurp(exported).find("\"total_gold\": 250.5"), std::string::npos) << Slurp(exported);

    // The gold in this file is acceptable and only the ant count is not, so an import that wrote
    // key by key could leave 5 gold behind before it stopped.
    std::ofstream(dir_ / "bad.json") << R"({"format":"antcolony-save","version":1,)"
                                     << R"("keys":{"total_gold":5,"AntCount_World_0":-5}})";
    r = Run(data + " --import-save '" + (dir_ / "bad.json").string() + "'", noDisplay);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("'AntCount_World_0' is -5"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("not changed"), std::string::npos) << r.err;
    ASSERT_EQ(Run(data + " --export-save '" + exported.string() + "'", noDisplay).exitCode, 0);
    // Still the first amount, so the refused file's valid key was not taken over either.
    EXPECT_NE(Slurp(exported).find("250.5"), std::string::npos);

    std::ofstream(dir_ / "good.json") << R"({"format":"antcolony-save","version":1,)"
                                      << R"("keys":{"total_gold":7}})";
    r = Run(data + " --import-save '" + (dir_ / "good.json").string() + "'", noDisplay);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(Run(data + " --export-save '" + exported.string() + "'", noDisplay).exitCode, 0);
    // The file gave a whole 7, and the export writes it as 7.0 because gold is kept as a fraction.
    EXPECT_NE(Slurp(exported).find("\"total_gold\": 7.0"), std::string::npos) << Slurp(exported);

    // Without a number the option lists the backups, and the check below looks for the entry
    // numbered 1.
    r = Run(data + " --restore-backup", noDisplay);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("  1  "), std::string::npos) << r.out;
    // Backup 1 is the newest: the save the import replaced.
    r = Run(data + " --restore-backup 1", noDisplay);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(Run(data + " --export-save '" + exported.string() + "'", noDisplay).exitCode, 0);
    // Back from 7 to 250.5, so the import had put the old save aside before replacing it.
    EXPECT_NE(Slurp(exported).find("250.5"), std::string::npos) << Slurp(exported);
    // A number with no backup behind it is refused with 1, as the bad import was.
    EXPECT_EQ(Run(data + " --restore-backup 99", noDisplay).exitCode, 1);
}

}  // namespace
}  // namespace ac
