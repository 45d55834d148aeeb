#include "sim/SimCommandLine.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/PrefStore.h"
#include "sim/SavedKeyTypes.h"

namespace ac {

namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && err == std::errc{} && end == text.data() + text.size();
}

std::string Quoted(std::string_view v) {
    return "\"" + std::string(v) + "\"";
}

}  // namespace

const char* SimCommandLine::Usage() {
    return "Usage: antcolony-sim [options]\n"
           "Plays the game headlessly and as fast as the machine allows, with an autoplayer that\n"
           "acts only through what a player can do, then prints the milestones of the run.\n"
           "It starts in the game scene, skipping the app's splash and loader: they show for\n"
           "about 2 seconds and put the privacy question to a person, which a simulated player\n"
           "cannot answer; game time counts from the colony's first frame.\n"
           "\n"
           "  --hours H         game time to play (default 1; fractions allowed)\n"
           "  --seed N          seed of the game's random numbers (default 1)\n"
           "  --policy P        idle: collect what pops up and buy nothing;\n"
           "                    greedy: also buy the cheapest upgrade at once, tap in bursts\n"
           "                    and take the flying ant's boosts (default);\n"
           "                    greedy-plain: buy like greedy, but never tap nor take a boost\n"
           "  --data-dir DIR    start from the save in DIR (its prefs.sqlite3); the save is\n"
           "                    left untouched\n"
           "  --in-place        with --data-dir: play on the save itself and keep the progress\n"
           "  --away MINUTES    close the game after every session of play and open it again\n"
           "                    MINUTES of wall-clock time later, so that the gold earned\n"
           "                    while away is offered (and taken) on return\n"
           "  --session MINUTES game minutes of one session with --away (default 60)\n"
           "  --set KEY=VALUE   write a saved key of the game before it starts, with the key's "
           "own\n"
           "                    type (may be repeated), e.g. --set complate_guidance_trap=1\n"
           "  --csv FILE        write one row per game minute\n"
           "  --svg FILE        draw gold (log scale) and foods eaten over time\n"
           "  --events FILE     log the run's analytics events, one JSON line each\n"
           "  --help            show this text\n"
           "  --version         show the version\n";
}

// NOLINTNEXTLINE(readability-function-cognitive-complexity): to be split into named steps.
std::optional<SimCommandLine> SimCommandLine::Parse(int argc, const char* const* argv,
                                                    std::string& error) {
    SimCommandLine o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string_view v;
        auto value = [&] {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--in-place") {
            o.inPlace = true;
        } else if (arg == "--hours") {
            if (!value())
                return std::nullopt;
            if (!ParseNumber(v, o.hours) || !std::isfinite(o.hours) || o.hours <= 0 ||
                o.hours > kMaxHours) {
                error =
                    "--hours needs a number of hours above 0 and at most 1000, not " + Quoted(v);
                return std::nullopt;
            }
        } else if (arg == "--away" || arg == "--session") {
            if (!value())
                return std::nullopt;
            double minutes = 0.0;
            const double least = arg == "--away" ? 0.0 : 1.0;
            if (!ParseNumber(v, minutes) || !std::isfinite(minutes) || minutes < least ||
                minutes > kMaxHours * 60.0) {
                error = std::string(arg) + " needs a number of minutes" +
                        (arg == "--away" ? " of 0 or more" : " of 1 or more") +
                        " and at most 60000, not " + Quoted(v);
                return std::nullopt;
            }
            (arg == "--away" ? o.awayMinutes : o.sessionMinutes) = minutes;
        } else if (arg == "--seed") {
            if (!value())
                return std::nullopt;
            if (!ParseNumber(v, o.seed)) {
                error = "--seed needs a whole number of 0 or more, not " + Quoted(v);
                return std::nullopt;
            }
        } else if (arg == "--policy") {
            if (!value())
                return std::nullopt;
            if (!Autoplayer::ParsePolicy(v, o.policy)) {
                error = "--policy needs idle, greedy or greedy-plain, not " + Quoted(v);
                return std::nullopt;
            }
        } else if (arg == "--set") {
            if (!value())
                return std::nullopt;
            const size_t eq = v.find('=');
            if (eq == std::string_view::npos || eq == 0) {
                error = "--set needs KEY=VALUE, not " + Quoted(v);
                return std::nullopt;
            }
            const std::string_view key = v.substr(0, eq), text = v.substr(eq + 1);
            const std::optional<SavedKeyTypes::Type> type = SavedKeyTypes::Of(key);
            if (!type) {
                error = "--set: " + Quoted(key) + " is not a key the game saves";
                return std::nullopt;
            }
            int whole = 0;
            float real = 0.f;
            if ((*type == SavedKeyTypes::Type::Int && !ParseNumber(text, whole)) ||
                (*type == SavedKeyTypes::Type::Float &&
                 (!ParseNumber(text, real) || !std::isfinite(real)))) {
                error = "--set: " + std::string(key) + " holds " + SavedKeyTypes::Name(*type) +
                        ", not " + Quoted(text);
                return std::nullopt;
            }
            o.sets.emplace_back(std::string(key), std::string(text));
        } else if (arg == "--data-dir" || arg == "--csv" || arg == "--svg" || arg == "--events") {
            if (!value())
                return std::nullopt;
            if (v.empty()) {
                error = std::string(arg) + " needs a non-empty path";
                return std::nullopt;
            }
            (arg == "--data-dir" ? o.dataDir
             : arg == "--csv"    ? o.csv
             : arg == "--svg"    ? o.svg
                                 : o.events) = std::string(v);
        } else {
            error = "unknown option " + Quoted(arg) + " (see --help)";
            return std::nullopt;
        }
    }
    if (o.inPlace && !o.dataDir && !o.help && !o.version) {
        error = "--in-place needs --data-dir DIR";
        return std::nullopt;
    }
    return o;
}

void SimCommandLine::ApplySets(PrefStore& prefs) const {
    // Parse checked every key and value.
    for (const auto& [key, text] : sets) {
        int i = 0;
        float f = 0.f;
        switch (SavedKeyTypes::Of(key).value_or(SavedKeyTypes::Type::String)) {
            case SavedKeyTypes::Type::Int:
                ParseNumber(std::string_view(text), i);
                prefs.SetInt(key, i);
                break;
            case SavedKeyTypes::Type::Float:
                ParseNumber(std::string_view(text), f);
                prefs.SetFloat(key, f);
                break;
            case SavedKeyTypes::Type::String:
                prefs.SetString(key, text);
                break;
        }
    }
}

}  // namespace ac
