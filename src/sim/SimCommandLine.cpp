/*
 * Turns the command line into a SimCommandLine and later writes its --set values into a store.
 * Parse looks each argument up in one table of options, takes the next argument as the value where
 * the row asks for it, and calls the row's step to check and store it. The first mistake ends the
 * parse with one line in `error`, and the half-filled result is dropped. Rules that span several
 * options are checked after the loop, so the order of options does not matter to them.
 */
#include "sim/SimCommandLine.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/PrefStore.h"
#include "sim/SavedKeyTypes.h"

namespace ac {

namespace {

// True only when the whole text is one number: "12x" and " 12" both fail. from_chars leaves `out`
// alone when it finds no number or one out of range, but "12x" has already stored 12 when the end
// test fails, so `out` counts only on true. For floating types "inf" and "nan" parse, which is why
// callers test isfinite as well.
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
           "  --svg FILE        draw gold (log scale), foods eaten, ants and world over time,\n"
           "                    with new worlds, purchases and ant eater visits marked\n"
           "  --events FILE     log the run's analytics events, one JSON line each\n"
           "  --help            show this text\n"
           "  --version         show the version\n";
}

namespace {

// One option of the command line: its name, whether the next argument is its value, and the step
// that checks the value and stores it (false with a line in `error` when the value is wrong).
struct Option {
    std::string_view name;
    bool takesValue;
    // The name is passed along so that a step shared by several options can say in its error which
    // one was wrong.
    bool (*apply)(SimCommandLine& o, std::string_view name, std::string_view value,
                  std::string& error);
};

// The flag is a template argument, so each flag gets a plain function of its own with the
// signature the table needs.
template <bool SimCommandLine::*Flag>
bool SetFlag(SimCommandLine& o, std::string_view, std::string_view, std::string&) {
    o.*Flag = true;
    return true;
}

bool SetHours(SimCommandLine& o, std::string_view, std::string_view v, std::string& error) {
    // Parses straight into o.hours, so a refused value may already be stored there; that does no
    // harm because Parse then returns nothing. "0.5" and "1e3" pass, "0" and "1001" do not.
    if (ParseNumber(v, o.hours) && std::isfinite(o.hours) && o.hours > 0 &&
        o.hours <= SimCommandLine::kMaxHours)
        return true;
    error = "--hours needs a number of hours above 0 and at most 1000, not " + Quoted(v);
    return false;
}

// A number of minutes from `least` up to the longest run.
bool ParseMinutes(std::string_view name, std::string_view v, double least, double& out,
                  std::string& error) {
    // A local takes the number first, so `out` changes only when the value is accepted.
    double minutes = 0.0;
    if (ParseNumber(v, minutes) && std::isfinite(minutes) && minutes >= least &&
        minutes <= SimCommandLine::kMaxHours * 60.0) {
        out = minutes;
        return true;
    }
    // The wording knows just the two lower limits in use, 0 and 1, and 60000 is kMaxHours * 60. A
    // new limit needs a new text here.
    error = std::string(name) + " needs a number of minutes" +
            (least > 0.0 ? " of 1 or more" : " of 0 or more") + " and at most 60000, not " +
            Quoted(v);
    return false;
}

bool SetAway(SimCommandLine& o, std::string_view name, std::string_view v, std::string& error) {
    return ParseMinutes(name, v, 0.0, o.awayMinutes, error);
}

bool SetSession(SimCommandLine& o, std::string_view name, std::string_view v, std::string& error) {
    return ParseMinutes(name, v, 1.0, o.sessionMinutes, error);
}

bool SetSeed(SimCommandLine& o, std::string_view, std::string_view v, std::string& error) {
    // The seed is unsigned, so from_chars refuses a minus sign, and a number beyond 64 bits fails
    // as out of range.
    if (ParseNumber(v, o.seed))
        return true;
    error = "--seed needs a whole number of 0 or more, not " + Quoted(v);
    return false;
}

bool SetPolicy(SimCommandLine& o, std::string_view, std::string_view v, std::string& error) {
    if (Autoplayer::ParsePolicy(v, o.policy))
        return true;
    error = "--policy needs idle, greedy or greedy-plain, not " + Quoted(v);
    return false;
}

// KEY=VALUE for a key the game saves, with a value of the key's type.
bool AddSet(SimCommandLine& o, std::string_view, std::string_view v, std::string& error) {
    // Splits at the first '=', so a text value may itself contain one: "k=a=b" gives the key "k"
    // and the value "a=b". A missing '=' and an empty key are both refused.
    const size_t eq = v.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        error = "--set needs KEY=VALUE, not " + Quoted(v);
        return false;
    }
    const std::string_view key = v.substr(0, eq), text = v.substr(eq + 1);
    const std::optional<SavedKeyTypes::Type> type = SavedKeyTypes::Of(key);
    if (!type) {
        error = "--set: " + Quoted(key) + " is not a key the game saves";
        return false;
    }
    int whole = 0;
    float real = 0.f;
    // An empty value fits only a text key, since ParseNumber refuses empty text. The parsed
    // numbers are dropped here; ApplySets parses the text again.
    const bool fits =
        (*type == SavedKeyTypes::Type::Int && ParseNumber(text, whole)) ||
        (*type == SavedKeyTypes::Type::Float && ParseNumber(text, real) && std::isfinite(real)) ||
        *type == SavedKeyTypes::Type::String;
    if (!fits) {
        error = "--set: " + std::string(key) + " holds " + SavedKeyTypes::Name(*type) + ", not " +
                Quoted(text);
        return false;
    }
    // Appends, so a repeated --set adds an entry, whereas repeating another option with a value
    // replaces the earlier one.
    o.sets.emplace_back(std::string(key), std::string(text));
    return true;
}

template <std::optional<std::string> SimCommandLine::*Path>
bool SetPath(SimCommandLine& o, std::string_view name, std::string_view v, std::string& error) {
    if (v.empty()) {
        error = std::string(name) + " needs a non-empty path";
        return false;
    }
    o.*Path = std::string(v);
    return true;
}

// Parse accepts just the names in this table. Usage is a separate text, so a new option needs a
// row here and its lines there.
constexpr Option kOptions[] = {
    {"--help", false, SetFlag<&SimCommandLine::help>},
    {"-h", false, SetFlag<&SimCommandLine::help>},
    {"--version", false, SetFlag<&SimCommandLine::version>},
    {"--in-place", false, SetFlag<&SimCommandLine::inPlace>},
    {"--hours", true, SetHours},
    {"--away", true, SetAway},
    {"--session", true, SetSession},
    {"--seed", true, SetSeed},
    {"--policy", true, SetPolicy},
    {"--set", true, AddSet},
    {"--data-dir", true, SetPath<&SimCommandLine::dataDir>},
    {"--csv", true, SetPath<&SimCommandLine::csv>},
    {"--svg", true, SetPath<&SimCommandLine::svg>},
    {"--events", true, SetPath<&SimCommandLine::events>},
};

// Names must match in full: "--hours=2" and shortened names are not found.
const Option* FindOption(std::string_view name) {
    for (const Option& option : kOptions) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

// What no single option can check: options that need another.
bool CheckTogether(const SimCommandLine& o, std::string& error) {
    // --help and --version lift the rule, so either can be given along with a lone --in-place.
    if (o.inPlace && !o.dataDir && !o.help && !o.version) {
        error = "--in-place needs --data-dir DIR";
        return false;
    }
    return true;
}

}  // namespace

std::optional<SimCommandLine> SimCommandLine::Parse(int argc, const char* const* argv,
                                                    std::string& error) {
    SimCommandLine o;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const Option* option = FindOption(arg);
        if (!option) {
            error = "unknown option " + Quoted(arg) + " (see --help)";
            return std::nullopt;
        }
        std::string_view value;
        if (option->takesValue) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken as it stands, even with a leading dash, so "--hours -1"
            // reaches SetHours and gets its message about the range.
            value = argv[++i];
        }
        if (!option->apply(o, arg, value, error))
            return std::nullopt;
    }
    if (!CheckTogether(o, error))
        return std::nullopt;
    return o;
}

void SimCommandLine::ApplySets(PrefStore& prefs) const {
    // Parse checked every key and value.
    for (const auto& [key, text] : sets) {
        int i = 0;
        float f = 0.f;
        // The fallback to String only gives value_or a result for an unknown key, which Parse
        // never puts in `sets`.
        switch (SavedKeyTypes::Of(key).value_or(SavedKeyTypes::Type::String)) {
            case SavedKeyTypes::Type::Int:
                // The result is not looked at, because AddSet accepted this same text with the
                // same parser. In entries that did not come through Parse, a text without a number
                // would be written as 0.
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
