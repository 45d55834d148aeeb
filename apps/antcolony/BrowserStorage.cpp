#include "BrowserStorage.h"

#include <emscripten.h>

#include <vector>

namespace ac {

// The JavaScript below is kept as written: the C++ formatter would split its operators.
// clang-format off

void BrowserStorage::KeepCopy(const std::string& saveDocument) {
    EM_ASM({
        const s = Module.antcolonyStorage;
        s.copied++;
        try {
            localStorage.setItem("antcolony-save-copy",
                                 JSON.stringify({ number: s.copied, save: UTF8ToString($0) }));
        } catch (e) {
            // Private modes and full storage refuse it; the folder's write-back still runs.
            if (!s.copyFailed)
                console.warn("antcolony: the page keeps no quick copy of the save: " + e);
            s.copyFailed = true;
        }
    }, saveDocument.c_str());
}

void BrowserStorage::WriteBack() {
    EM_ASM({
        const s = Module.antcolonyStorage;
        if (s.busy) {
            s.again = true;
            return;
        }
        s.busy = true;
        const carried = s.copied;
        FS.syncfs(false, function(err) {
            if (err) {
                console.error("antcolony: the save could not be written to the browser: " + err);
            } else {
                try {
                    localStorage.setItem("antcolony-save-stored", String(carried));
                } catch (e) {
                    // Unrecorded, the next start lays the same copy over the same save: no harm.
                }
            }
            s.busy = false;
            s.writes++;
            if (s.again) {
                s.again = false;
                _antcolony_write_back_again();
            }
        });
    });
}

std::string BrowserStorage::NewerCopy() {
    const int size = EM_ASM_INT({
        const s = Module.antcolonyStorage;
        s.newer = "";
        try {
            const stored = Number(localStorage.getItem("antcolony-save-stored")) || 0;
            const copy = JSON.parse(localStorage.getItem("antcolony-save-copy") || "null");
            const number = copy && typeof copy.number === "number" ? copy.number : 0;
            // Numbers go on from the highest seen, so a later copy always counts as later.
            s.copied = Math.max(stored, number);
            if (number > stored && typeof copy.save === "string")
                s.newer = copy.save;
        } catch (e) {
            console.warn("antcolony: the page's quick copy of the save is unreadable: " + e);
        }
        return lengthBytesUTF8(s.newer);
    });
    if (size <= 0)
        return {};
    std::vector<char> text(static_cast<size_t>(size) + 1);
    EM_ASM({
        stringToUTF8(Module.antcolonyStorage.newer, $0, $1);
        Module.antcolonyStorage.newer = "";
    }, text.data(), size + 1);
    return std::string(text.data(), static_cast<size_t>(size));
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
