#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ac {

// One step of the test hook: click a button, move the mouse over an object, or show an object.
struct AutotestStep {
    enum class Kind { Click, Hover, Show };
    Kind kind = Kind::Click;
    std::string name;
};

// The command line of the game.
struct AppOptions {
    std::optional<std::string> dataDir;
    std::optional<std::string> assetsDir;
    std::optional<uint64_t> seed;
    std::optional<std::string> screenshot;  // PNG file to write instead of opening a window
    std::optional<int> frames;
    int width = 540;  // of the window, or of the screenshot
    int height = 960;
    bool mute = false;
    bool debugLog = false;
    // Save commands: each does its work on the saved game and quits without a window.
    std::optional<std::string> exportSave;
    std::optional<std::string> importSave;
    std::optional<int> restoreBackup;  // 0 lists the backups, N puts backup N back
    bool saveCommand() const { return exportSave || importSave || restoreBackup; }
    // Measure this many drawn frames of the window, print what they cost, and quit.
    std::optional<int> frameStats;
    bool help = false;
    bool version = false;
    // Test hooks: click, hover over or show these objects (by name), in order, once `frames`
    // frames have run, then quit.
    std::vector<AutotestStep> autotestSteps;
    // Test hook: the consent verdict the local ad service gives (instead of config/ads.json's).
    std::optional<std::string> autotestConsent;
    // Test hooks: saved values written before the game starts.
    std::vector<std::pair<std::string, std::string>> autotestSets;

    static constexpr int kDefaultFrames = 60;
    int framesOrDefault() const { return frames.value_or(kDefaultFrames); }

    // Parses argv; on a mistake returns nothing and says what in `error`.
    static std::optional<AppOptions> Parse(int argc, const char* const* argv, std::string& error);
    static const char* Usage();
};

}  // namespace ac
