#pragma once

#include <string_view>

namespace ac {

// The save folder of the web build on the browser's persistent storage (IndexedDB through
// emscripten's IDBFS). The page mounts it and reads it back before the program starts
// (web/storage.js); the program writes it back after changes. A write-back asked for while one is
// running is done once that one has finished, so the last state always reaches the storage.
class BrowserStorage {
public:
    static constexpr std::string_view kFolder = "/save";

    // Copies the folder to the browser's storage, in the background.
    static void WriteBack();
    // Tells the game when the page is hidden, shown again or closed
    // (antcolony_page_visible), so that it pauses, resumes and writes back.
    static void WatchPage();
};

}  // namespace ac
