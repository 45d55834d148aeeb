// Checks a save after a kill, for scripts/kill-campaign.sh.
//
//   save_check FILE          opens FILE the way the game does; prints "progress N" and exits 0
//                            when it opens cleanly and holds whole commits only, else prints why
//                            and exits 1
//   save_check --peek FILE   prints "progress N" of what is committed in FILE right now, through a
//                            read-only connection beside a running game (0 if nothing yet)
//
// Progress is the foods eaten plus the ants ever bought: both only grow, so a save that goes back
// shows it. Every worker bought raises its world's ant count and ant level in the same frame, and
// an ant the ant eater eats lowers the count alone, so a whole commit never holds more ants than
// the level: a commit torn after the count's write and before the level's shows as more.
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/SqlitePrefStore.h"

namespace {

long long Peek(const char* file) {
    sqlite3* db = nullptr;
    long long progress = 0;
    if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        sqlite3_stmt* s = nullptr;
        const char* sql =
            "SELECT coalesce(sum(value), 0) FROM prefs WHERE name IN ('total_ate_food', "
            "'total_ants') AND type = 'int'";
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            progress = sqlite3_column_int64(s, 0);
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return progress;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--peek") {
        std::printf("progress %lld\n", Peek(argv[2]));
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_check [--peek] FILE\n");
        return 2;
    }
    ac::SqlitePrefStore::OpenResult r = ac::SqlitePrefStore::Open(argv[1]);
    if (!r.store || !r.message.empty()) {
        std::printf("FAIL open: %s\n", r.message.c_str());
        return 1;
    }
    for (int w = 0; w < 5; ++w) {
        const std::string n = std::to_string(w);
        const int count = r.store->GetInt("AntCount_World_" + n, 1);
        const int level = r.store->GetInt("AntLevel_World_" + n, 1);
        if (count > level) {
            std::printf("FAIL torn commit: world %d has %d ants at ant level %d\n", w, count,
                        level);
            return 1;
        }
    }
    std::printf("progress %d\n",
                r.store->GetInt("total_ate_food", 0) + r.store->GetInt("total_ants", 0));
    return 0;
}
