// The simulator's command line: what it accepts, and the one line and exit code 2 for anything
// else; the program itself, run as a child process.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "platform/MemoryPrefStore.h"
#include "platform/SqlitePrefStore.h"
#include "sim/SimCommandLine.h"

namespace ac {
namespace {

namespace fs = std::filesystem;

// Arguments are checked in two ways: in this process through SimCommandLine::Parse, and by running
// the built antcolony-sim through the shell. This helper puts a program name in front, as in a
// real argv, and hands back the parsed options, or nothing with the error text set. ApplySets then
// writes the --set values into a store. The SimProgram fixture keeps the child's output and its
// save in a temporary folder, and its tests judge the program by exit code, streams and files.
std::optional<SimCommandLine> Parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "antcolony-sim");
    return SimCommandLine::Parse(int(args.size()), args.data(), error);
}

TEST(SimCommandLine, DefaultsAreOneGreedyHourOnAFreshInstall) {
    std::string error;
    const auto cl = Parse({}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->hours, 1.0);
    EXPECT_EQ(cl->seed, 1u);
    EXPECT_EQ(cl->policy, Autoplayer::Policy::Greedy);
    EXPECT_FALSE(cl->dataDir || cl->csv || cl->svg || cl->inPlace || cl->help || cl->version);
}

TEST(SimCommandLine, ReadsEveryOption) {
    std::string error;
    // The seed is the largest 64-bit value, so it would not survive a signed or floating type on
    // the way. The value of quit_time has an equals sign of its own: the split is at the first
    // one, giving "x=y".
    const auto cl = Parse({"--hours",       "2.5",      "--seed",       "18446744073709551615",
                           "--policy",      "idle",     "--data-dir",   "/tmp/save",
                           "--in-place",    "--csv",    "run.csv",      "--svg",
                           "run.svg",       "--set",    "game_level=2", "--set",
                           "quit_time=x=y", "--away",   "90",           "--session",
                           "30.5",          "--events", "run.jsonl"},
                          error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->hours, 2.5);
    EXPECT_EQ(cl->seed, 18446744073709551615u);
    EXPECT_EQ(cl->policy, Autoplayer::Policy::Idle);
    EXPECT_EQ(cl->dataDir, "/tmp/save");
    EXPECT_TRUE(cl->inPlace);
    EXPECT_EQ(cl->csv, "run.csv");
    EXPECT_EQ(cl->svg, "run.svg");
    EXPECT_EQ(cl->events, "run.jsonl");
    EXPECT_EQ(cl->awayMinutes, 90.0);
    EXPECT_EQ(cl->sessionMinutes, 30.5);
    // Repeated --set options gather in the order given, and that order decides which value wins
    // when a key comes twice.
    const std::vector<std::pair<std::string, std::string>> sets = {{"game_level", "2"},
                                                                   {"quit_time", "x=y"}};
    EXPECT_EQ(cl->sets, sets);
}

TEST(SimCommandLine, MistakesGiveOneLineNamingTheProblem) {
    // Only a fragment of each message is fixed, so the wording around it may change. The cases
    // reach the edges: 1001 hours is one over the limit, the 20-digit seed doesn't fit in 64 bits,
    // and nan and inf are refused although common number parsers take them. A --set value is
    // checked against its key's type, so a fraction fails for an ant count but passes for
    // total_gold.
    const struct {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--hours"}, "--hours needs a value"},
        {{"--hours", "abc"}, "\"abc\""},
        {{"--hours", "0"}, "above 0"},
        {{"--hours", "-2"}, "above 0"},
        {{"--hours", "nan"}, "\"nan\""},
        {{"--hours", "inf"}, "\"inf\""},
        {{"--hours", "1001"}, "at most 1000"},
        {{"--hours", "1h"}, "\"1h\""},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "1.5"}, "\"1.5\""},
        {{"--seed", "99999999999999999999"}, "--seed"},
        {{"--policy", "lazy"}, "idle, greedy or greedy-plain, not \"lazy\""},
        {{"--csv"}, "--csv needs a value"},
        {{"--svg", ""}, "--svg needs a non-empty path"},
        {{"--in-place"}, "--in-place needs --data-dir"},
        {{"--set", "novalue"}, "KEY=VALUE"},
        {{"--set", "=1"}, "KEY=VALUE"},
        {{"--set", "total_gould=1"}, "\"total_gould\" is not a key the game saves"},
        {{"--set", "AntCount_World_5=1"}, "\"AntCount_World_5\" is not a key"},
        {{"--set", "AntCount_World_0=1.5"}, "holds a whole number, not \"1.5\""},
        {{"--set", "game_level="}, "holds a whole number"},
        {{"--set", "total_gold=lots"}, "holds a number, not \"lots\""},
        {{"--set", "total_gold=inf"}, "holds a number"},
        {{"--away"}, "--away needs a value"},
        {{"--away", "-5"}, "--away needs a number of minutes of 0 or more"},
        {{"--away", "soon"}, "\"soon\""},
        {{"--session", "0"}, "--session needs a number of minutes of 1 or more"},
        {{"--session", "inf"}, "\"inf\""},
        {{"--session"}, "--session needs a value"},
        {{"--seed"}, "--seed needs a value"},
        {{"--policy"}, "--policy needs a value"},
        {{"--set"}, "--set needs a value"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--data-dir", ""}, "--data-dir needs a non-empty path"},
        {{"--events", ""}, "--events needs a non-empty path"},
        {{"--csv", "a.csv", "--hours"}, "--hours needs a value"},
        {{"--hours", "2", "--seed", "x"}, "--seed needs a whole number"},
        {{"--frames", "3"}, "unknown option \"--frames\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"--HOURS", "1"}, "unknown option \"--HOURS\""},
        {{"extra"}, "unknown option \"extra\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.says), std::string::npos) << c.args[0] << ": " << error;
        // The text has no line end of its own; what the program prints has exactly one, as the
        // exit code 2 test shows.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(SimCommandLine, HelpAndVersionNeedNothingElse) {
    // Help and version win over a missing companion option wherever they stand, so --in-place
    // without --data-dir passes on either side of them.
    const struct {
        std::vector<const char*> args;
        bool help, version;
    } cases[] = {
        {{"--help"}, true, false},
        {{"-h"}, true, false},
        {{"--version"}, false, true},
        {{"--in-place", "--help"}, true, false},  // no --data-dir needed to read the help
        {{"--version", "--in-place"}, false, true},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto cl = Parse(c.args, error);
        ASSERT_TRUE(cl) << c.args[0] << ": " << error;
        EXPECT_EQ(cl->help, c.help) << c.args[0];
        EXPECT_EQ(cl->version, c.version) << c.args[0];
    }
}

TEST(SimCommandLine, SetsAreStoredWithTheirKeysTypes) {
    std::string error;
    // total_gold is given twice, so five options leave four values. The key decides how the text
    // is stored: -8585 stays a string for quit_time, while -3 becomes a whole number for
    // ate_food_w4.
    const auto cl = Parse({"--set", "total_gold=2500", "--set", "AntCount_World_0=12", "--set",
                           "quit_time=-8585", "--set", "ate_food_w4=-3", "--set", "total_gold=7.5"},
                          error);
    ASSERT_TRUE(cl) << error;
    MemoryPrefStore prefs;
    cl->ApplySets(prefs);
    EXPECT_EQ(prefs.GetFloat("total_gold", -1.f), 7.5f);  // the last one given wins
    // A fallback of -1 can't be mistaken for the expected 12, so a value that was not stored shows
    // up.
    EXPECT_EQ(prefs.GetInt("AntCount_World_0", -1), 12);
    EXPECT_EQ(prefs.GetString("quit_time"), "-8585");
    EXPECT_EQ(prefs.GetInt("ate_food_w4", 0), -3);
    EXPECT_EQ(prefs.values().size(), 4u);
}

// ---- the program ------------------------------------------------------------------------------

struct Result {
    int exitCode = -1;
    std::string out, err;
};

// Each test gets a new fixture, and with it a new temporary folder, so saves and output from one
// test can't reach another. ANTCOLONY_BIN_DIR has to be defined when this is compiled.
class SimProgram : public ::testing::Test {
protected:
    // Skipping in SetUp keeps the test body from running, so a build without the program reports
    // skips, not failures.
    void SetUp() override {
        bin_ = fs::path(ANTCOLONY_BIN_DIR) / "apps" / "antcolony-sim" / "antcolony-sim";
        if (!fs::exists(bin_))
            GTEST_SKIP() << "the antcolony-sim program is not built: " << bin_;
    }
    // The arguments go to the shell as they are, so spaces split them and paths should come
    // through Quoted. Input is /dev/null, so the child can't wait for a terminal. Both output
    // files are overwritten by the next call, but the Result holds copies and stays valid.
    Result Run(const std::string& args) {
        const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
        const std::string cmd = "'" + bin_.string() + "' " + args + " >'" + out.string() + "' 2>'" +
                                err.string() + "' </dev/null";
        const int status = std::system(cmd.c_str());
        Result r;
        // std::system returns a wait status, not the exit code. The code can be read just when the
        // shell ended normally; otherwise -1 stands in, which none of the tests expects.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = simtest::ReadBytes(out);
        r.err = simtest::ReadBytes(err);
        return r;
    }
    // A save as the game leaves it, with some gold and ants.
    fs::path MakeSave() {
        const fs::path data = dir_ / "save";
        fs::create_directories(data);
        auto opened = SqlitePrefStore::Open(data / "prefs.sqlite3");
        EXPECT_TRUE(opened.store) << opened.message;
        opened.store->SetFloat("total_gold", 5000.f);
        opened.store->SetInt("AntCount_World_0", 4);
        opened.store->SetInt("AntLevel_World_0", 4);
        // The values are flushed here, and the opened store goes out of scope on return, before
        // the program is started on the same file.
        opened.store->Flush();
        return data;
    }
    std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

    fs::path bin_;
    simtest::TempDir dir_;
};

TEST_F(SimProgram, HelpAndVersion) {
    Result help = Run("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: antcolony-sim", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--policy"), std::string::npos);
    EXPECT_NE(help.out.find("skipping the app's splash and loader"), std::string::npos)
        << "it says why it starts in the game scene";
    Result version = Run("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("antcolony-sim ") + ANTCOLONY_VERSION + "\n");
}

TEST_F(SimProgram, BadArgumentsGiveOneLineAndExitCodeTwo) {
    // The last arguments parse well, but the save folder they name isn't there, so the failure
    // comes from loading and must look the same as a parsing error.
    for (const char* args : {"--hours x", "--policy lazy", "--bogus", "--in-place",
                             "--data-dir /nonexistent/antcolony-save --hours 0.01"}) {
        Result r = Run(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_EQ(r.err.rfind("antcolony-sim: ", 0), 0u) << args << ": " << r.err;
        // Without this stop an empty text would pass the next line: find gives npos, and size() -
        // 1 wraps round to the same value.
        ASSERT_FALSE(r.err.empty()) << args;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << args << ": " << r.out;
    }
}

TEST_F(SimProgram, PrintsTheTableAndWritesCsvAndSvgWithoutAProgressBarOffTerminal) {
    const fs::path csv = dir_ / "run.csv", svg = dir_ / "run.svg";
    Result r = Run("--hours 0.05 --csv " + Quoted(csv) + " --svg " + Quoted(svg));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("     time  world        gold  ants  what\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("gold per minute at the end: "), std::string::npos) << r.out;
    EXPECT_TRUE(r.err.empty()) << r.err;  // stdout is a file: no progress bar
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\r'), 0);
    const std::string rows = simtest::ReadBytes(csv);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 1 + 4);  // header, minutes 0 to 3
    EXPECT_EQ(simtest::ReadBytes(svg).rfind("<svg", 0), 0u);
}

TEST_F(SimProgram, PlaysOnACopyOfTheSaveAndLeavesItUntouched) {
    const fs::path data = MakeSave();
    const std::string before = simtest::ReadBytes(data / "prefs.sqlite3");
    const fs::path csv = dir_ / "run.csv";
    // 0.02 hours is 72 seconds, enough to pass one full minute.
    Result r = Run("--hours 0.02 --data-dir " + Quoted(data) + " --csv " + Quoted(csv));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The run started from the save: its gold and ants.
    EXPECT_NE(simtest::ReadBytes(csv).find("\n0.00,5000.00,4,"), std::string::npos)
        << simtest::ReadBytes(csv);
    EXPECT_EQ(simtest::ReadBytes(data / "prefs.sqlite3"), before);
    // SQLite's side files, such as its log, may appear beside the save, so names are matched by
    // prefix and not by an exact list.
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.rfind("prefs.sqlite3", 0) == 0 &&
                    name.find("damaged") == std::string::npos)
            << name;
    }
}

TEST_F(SimProgram, InPlaceKeepsTheRunsProgressInTheSave) {
    const fs::path data = MakeSave();
    Result r = Run("--hours 0.02 --in-place --data-dir " + Quoted(data));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The program has ended by now, so this reads what it left on disk.
    auto opened = SqlitePrefStore::Open(data / "prefs.sqlite3");
    ASSERT_TRUE(opened.store) << opened.message;
    // A minute of greedy play spends or earns: the saved gold is no longer the starting amount.
    EXPECT_NE(opened.store->GetFloat("total_gold", 0.f), 5000.f);
}

}  // namespace
}  // namespace ac
