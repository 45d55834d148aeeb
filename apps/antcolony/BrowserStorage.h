#pragma once

#include <string>
#include <string_view>

namespace ac {

// The save folder of the web build on the browser's persistent storage (IndexedDB through
// emscripten's IDBFS). The page mounts it and reads it back before the program starts
// (web/storage.js); the program writes it back after changes. A write-back asked for while one is
// running is done once that one has finished, so the last state always reaches the storage.
//
// Writing the folder back takes several rounds of the browser's event loop, and a page that is
// closed or reloaded gets none: the pause written on `pagehide` would be lost. So each write-back
// first keeps the save as a document in the page's synchronous storage (localStorage), numbered,
// and a write-back that finishes records the number it carried. The next start takes the
// document when its number is past the recorded one: the folder then missed the last changes.
class BrowserStorage {
public:
    static constexpr std::string_view kFolder = "/save";

    // Keeps `saveDocument` (SaveTransfer's form) as the page's newest copy of the save, at once.
    static void KeepCopy(const std::string& saveDocument);
    // Copies the folder to the browser's storage, in the background.
    static void WriteBack();
    // The page's copy of the save when the folder's last write-back did not finish after it was
    // kept (the page ended first); empty when the folder holds everything.
    static std::string NewerCopy();
    // Tells the game when the page is hidden, shown again or closed
    // (antcolony_page_visible), so that it pauses, resumes and writes back.
    static void WatchPage();
};

}  // namespace ac
