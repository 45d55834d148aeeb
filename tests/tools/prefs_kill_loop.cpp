// Runs the crash check of prefs_writer many times; too slow for every build, run by
// scripts/kill-test.sh.
// Usage: prefs_kill_loop [ROUNDS=1000] [SEED=1] [COMMIT_INTERVAL_SECONDS=0] [FRAME_SLEEP_US=0]
//                        [MAX_EXTRA_REPORTS=150]
// The writer is looked up next to this program.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "PrefsKillCheck.h"

int main(int argc, char** argv) {
    // Arguments are read by position, so giving a later one means giving every one before it.
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 1000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1;
    const std::string interval = argc > 3 ? argv[3] : "0";
    const std::string frameSleepUs = argc > 4 ? argv[4] : "0";
    const int maxExtra = argc > 5 ? std::atoi(argv[5]) : 150;

    namespace fs = std::filesystem;
    // /proc/self/exe links to the running binary, so the writer is found whatever the working
    // directory is.
    const std::string writer = (fs::read_symlink("/proc/self/exe").parent_path() / "prefs_writer");
    // mkdtemp overwrites the six X in place, so the string can't be const; afterwards it holds the
    // real directory name.
    std::string pattern = (fs::temp_directory_path() / "antcolony-kill-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 2;
    }
    const fs::path dir = pattern;

    // One generator serves the whole run and is drawn from once per round, so the same SEED and
    // MAX_EXTRA_REPORTS give the same sequence of extras. Both bounds are included: 150 allows 0
    // to 150.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> extraReports(0, maxExtra);
    int failures = 0;
    for (int i = 0; i < rounds; ++i) {
        int extra = extraReports(random);
        ac::killcheck::Round r =
            ac::killcheck::RunRound(writer, dir / "prefs.sqlite3", extra, interval, frameSleepUs);
        if (!r.ok) {
            ++failures;
            std::printf("round %d (seed %u, extra %d): FAILED: %s\n", i, seed, extra,
                        r.failure.c_str());
            continue;
        }
        // The last round is left out because the total below reports it: 1000 rounds give lines at
        // 100 to 900. A failed round has already continued past this.
        if ((i + 1) % 100 == 0 && i + 1 < rounds)
            std::printf("%d rounds, %d failed\n", i + 1, failures);
        std::fflush(stdout);
    }
    std::printf("%d rounds, %d failed\n", rounds, failures);
    // With an error_code, a failed removal doesn't throw and can't replace the exit status.
    std::error_code ec;
    fs::remove_all(dir, ec);
    return failures == 0 ? 0 : 1;
}
