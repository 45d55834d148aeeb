// Writes to a preference store as fast as a game loop would, forever, until it is killed.
// Usage: prefs_writer STORE [COMMIT_INTERVAL_SECONDS] [FRAME_SLEEP_MICROSECONDS=1000]
// Each frame sets "counter" to i, "label" to "v<i>" and "half" to i/2, then ends the frame. After
// every commit it prints the counter of that commit on a line of its own, so a parent knows what
// has reached the file.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/SqlitePrefStore.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s STORE [COMMIT_INTERVAL_SECONDS] [FRAME_SLEEP_US]\n",
                     argv[0]);
        return 2;
    }
    ac::SqlitePrefStore::Options options;
    if (argc > 2)
        options.commitInterval = std::strtod(argv[2], nullptr);
    const long frameSleepUs = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 1000;
    ac::SqlitePrefStore::OpenResult opened = ac::SqlitePrefStore::Open(argv[1], options);
    if (!opened.message.empty())
        std::fprintf(stderr, "%s\n", opened.message.c_str());
    if (!opened.store)
        return 2;
    ac::SqlitePrefStore& store = *opened.store;

    const auto start = std::chrono::steady_clock::now();
    std::uint64_t commits = store.commitCount();
    for (int i = 1;; ++i) {
        store.SetInt("counter", i);
        store.SetString("label", "v" + std::to_string(i));
        store.SetFloat("half", static_cast<float>(i) / 2.f);
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        store.EndOfFrame(elapsed.count());
        if (store.commitCount() != commits) {
            commits = store.commitCount();
            std::printf("%d\n", i);
            std::fflush(stdout);
        }
        if (frameSleepUs > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(frameSleepUs));
    }
}
