/*
 * Turns argv into an AppOptions in one pass from left to right, and holds the help text that
 * describes the same options. Parse stops at the first mistake, leaving its text in `error` and
 * returning nothing, so a caller never sees half-filled options. Numbers and sizes go through two
 * strict helpers that refuse trailing characters. Nothing is carried out here: help, version and
 * the save commands are only recorded. The one rule that spans several options, a single save
 * command per run, is checked after the loop.
 */
#include "AppOptions.h"

#include <charconv>
#include <string_view>

namespace ac {

namespace {

// True only when the whole text is one number. from_chars skips no spaces and takes no plus sign;
// empty text and numbers too large for T come back as errors. For "12x" it stops at the x, so
// `end` falls short of the text's end and the result is false, though `out` already holds 12: use
// `out` only after true.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), out);
    return err == std::errc{} && end == text.data() + text.size();
}

// Splits at the first 'x': "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" for the
// height and is refused. The limits come last in the && chain, so they test only numbers that were
// parsed. On false, w and h may already have been overwritten.
bool ParseSize(std::string_view text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w >= 90 &&
           h >= 160 && w <= 8192 && h <= 8192;
}

}  // namespace

// A string literal, so the caller has nothing to free. The defaults in it are typed by hand:
// 540x960 repeats width and height, 60 repeats kDefaultFrames, and the 20 frames between test
// steps repeat Autotest::kFramesBetweenClicks. Change them together.
const char* AppOptions::Usage() {
    return "Usage: antcolony [options]\n"
           "An idle game about an ant colony, in a portrait window.\n"
           "\n"
           "  --data-dir DIR          keep the saved game in DIR (default: "
           "$XDG_DATA_HOME/antcolony\n"
           "                          or ~/.local/share/antcolony)\n"
           "  --seed N                seed of the game's random numbers\n"
           "  --size WxH              window size, or screenshot size (default 540x960)\n"
           "  --mute                  no sound\n"
           "  --screenshot FILE       run without a window and write frame N as a PNG file\n"
           "  --frames N              the frame to capture, counted from the start of the run\n"
           "                          (default 60); the 2 s splash and the loader come first, and\n"
           "                          the game scene opens at frame 127\n"
           "  --frame-stats N         in the window, measure N drawn frames, print what they cost\n"
           "                          (frames a second, work per frame against the 60 fps\n"
           "                          budget) and quit\n"
           "  --debug-log             print the game's diagnostic log to stderr\n"
           "  --assets DIR            read the food models from DIR/models (default: the built-in\n"
           "                          assets)\n"
           "  --export-save FILE      write the saved game to FILE as a JSON document and quit\n"
           "  --import-save FILE      replace the saved game with the JSON document FILE (checked\n"
           "                          first; the current save is backed up) and quit\n"
           "  --restore-backup [N]    list the backups of the saved game, or put backup N back\n"
           "                          (the current save is backed up first) and quit\n"
           "  --help                  show this text\n"
           "  --version               show the version\n"
           "\n"
           "Test hooks:\n"
           "  --autotest-click NAME   after N frames click the button on the object NAME (may be\n"
           "                          repeated; 20 frames apart), print what changed, then quit\n"
           "  --autotest-hover NAME   likewise, move the mouse over the object NAME\n"
           "  --autotest-show NAME    likewise, show the hidden object NAME (for screenshots of\n"
           "                          panels)\n"
           "  --autotest-set KEY=V    write a saved value before the game starts (an int, a float\n"
           "                          with a '.', or else a text)\n"
           "  --autotest-consent S    the consent verdict the ad service gives (\"None\": no "
           "consent\n"
           "                          rules apply; anything else asks the player once)\n";
}

// A repeated option overwrites its earlier value, except the test steps and saved values, which
// add up. --help and --version do not end the pass, so a mistake after them is still reported.
std::optional<AppOptions> AppOptions::Parse(int argc, const char* const* argv, std::string& error) {
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the argument after the current one and moves `i` past it, which is why `i` is
        // captured by reference. The argument is taken whatever it looks like: in "--seed --mute"
        // the text "--mute" becomes the seed's value and is then refused as a number.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            // Only a view into argv; the branches copy it into a std::string when they store it.
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--mute") {
            o.mute = true;
        } else if (arg == "--debug-log") {
            o.debugLog = true;
        } else if (arg == "--data-dir") {
            if (!value(v))
                return std::nullopt;
            o.dataDir = std::string(v);
        } else if (arg == "--assets") {
            if (!value(v))
                return std::nullopt;
            o.assetsDir = std::string(v);
        } else if (arg == "--seed") {
            if (!value(v))
                return std::nullopt;
            uint64_t seed = 0;
            // For an unsigned type from_chars accepts no minus sign, so "-1" is refused rather
            // than wrapped to a huge seed.
            if (!ParseNumber(v, seed)) {
                error = "--seed needs a whole number, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (arg == "--size") {
            if (!value(v))
                return std::nullopt;
            // Writes straight into the options, which does no harm on failure because they are
            // dropped with the return.
            if (!ParseSize(v, o.width, o.height)) {
                error =
                    "--size needs WIDTHxHEIGHT (at least 90x160), not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
        } else if (arg == "--screenshot") {
            if (!value(v))
                return std::nullopt;
            o.screenshot = std::string(v);
        } else if (arg == "--frames") {
            if (!value(v))
                return std::nullopt;
            int n = 0;
            // 0 is a valid value and stays distinct from a missing option: framesOrDefault() gives
            // 60 only when --frames was not used.
            if (!ParseNumber(v, n) || n < 0) {
                error =
                    "--frames needs a whole number of 0 or more, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            o.frames = n;
        } else if (arg == "--frame-stats") {
            if (!value(v))
                return std::nullopt;
            int n = 0;
            if (!ParseNumber(v, n) || n < 1 || n > 1000000) {
                error = "--frame-stats needs a number of frames from 1 to 1000000, not \"" +
                        std::string(v) + "\"";
                return std::nullopt;
            }
            o.frameStats = n;
        } else if (arg == "--export-save" || arg == "--import-save") {
            // Both options take one file name; the conditional below picks the field that receives
            // it.
            if (!value(v))
                return std::nullopt;
            (arg == "--export-save" ? o.exportSave : o.importSave) = std::string(v);
        } else if (arg == "--restore-backup") {
            // The number is optional, so the request to list (0) is set first and the next
            // argument is only looked at. "--restore-backup 3" stores 3 and skips the argument; in
            // "--restore-backup --mute" the value stays 0 and --mute is read as an option of its
            // own.
            o.restoreBackup = 0;
            int n = 0;
            if (i + 1 < argc && ParseNumber(std::string_view(argv[i + 1]), n)) {
                // An explicit 0 is refused too, since 0 is the stored value that means listing.
                if (n < 1) {
                    error = "--restore-backup N counts from 1";
                    return std::nullopt;
                }
                o.restoreBackup = n;
                ++i;
            }
        } else if (arg == "--autotest-click" || arg == "--autotest-hover" ||
                   arg == "--autotest-show") {
            if (!value(v))
                return std::nullopt;
            const AutotestStep::Kind kind = arg == "--autotest-click"   ? AutotestStep::Kind::Click
                                            : arg == "--autotest-hover" ? AutotestStep::Kind::Hover
                                                                        : AutotestStep::Kind::Show;
            // The three kinds share one list, so the steps run in the order they were typed.
            o.autotestSteps.push_back(AutotestStep{kind, std::string(v)});
        } else if (arg == "--autotest-consent") {
            if (!value(v))
                return std::nullopt;
            o.autotestConsent = std::string(v);
        } else if (arg == "--autotest-set") {
            if (!value(v))
                return std::nullopt;
            // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c". "a=" gives an
            // empty value, but "=b" has no key and is refused.
            const size_t eq = v.find('=');
            if (eq == std::string_view::npos || eq == 0) {
                error = "--autotest-set needs KEY=VALUE, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            o.autotestSets.emplace_back(std::string(v.substr(0, eq)),
                                        std::string(v.substr(eq + 1)));
        } else {
            error = "unknown option \"" + std::string(arg) + "\"";
            return std::nullopt;
        }
    }
    // Counts which options are present, not their values: the optional holding 0 for a listing
    // still counts as one command.
    const int commands =
        (o.exportSave ? 1 : 0) + (o.importSave ? 1 : 0) + (o.restoreBackup ? 1 : 0);
    if (commands > 1) {
        error = "--export-save, --import-save and --restore-backup go one at a time";
        return std::nullopt;
    }
    return o;
}

}  // namespace ac
