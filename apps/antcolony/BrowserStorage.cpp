#include "BrowserStorage.h"

#include <emscripten.h>

namespace ac {

// The JavaScript below is kept as written: the C++ formatter would split its operators.
// clang-format off

void BrowserStorage::WriteBack() {
    EM_ASM({
        const s = Module.antcolonyStorage;
        if (s.busy) {
            s.again = true;
            return;
        }
        s.busy = true;
        FS.syncfs(false, function(err) {
            if (err)
                console.error("antcolony: the save could not be written to the browser: " + err);
            s.busy = false;
            s.writes++;
            if (s.again) {
                s.again = false;
                _antcolony_write_back_again();
            }
        });
    });
}

void BrowserStorage::WatchPage() {
    EM_ASM({
        document.addEventListener("visibilitychange", function() {
            _antcolony_page_visible(document.visibilityState === "visible" ? 1 : 0);
        });
        // Closing or reloading the tab: pause (the quit time is written and the store committed)
        // and write back. A page kept in the back-forward cache comes back through pageshow.
        window.addEventListener("pagehide", function() { _antcolony_page_visible(0); });
        window.addEventListener("pageshow", function(e) {
            if (e.persisted)
                _antcolony_page_visible(1);
        });
    });
}

// clang-format on

}  // namespace ac

extern "C" EMSCRIPTEN_KEEPALIVE void antcolony_write_back_again() {
    ac::BrowserStorage::WriteBack();
}
