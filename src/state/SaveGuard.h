#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ac {

class PrefStore;

// The one gate through which saved values enter the game. GameScene::Build calls Mend on the store
// before any controller reads it; the export and import of a save ask Find for each key. Every key
// the game keeps has a type and a range here: counts and levels within what the price tables can
// price, gold finite and not below zero, flags 0 or 1, the world 0 to 4. A value outside its range
// is replaced by the nearest sound value (a NaN or a flag, which have none, by the key's default),
// one line per mended key says what changed, and every other key is kept as it is.
class SaveGuard {
public:
    enum class Type { Int, Float, String };

    struct Range {
        std::string key;
        Type type;
        double min;
        double max;
        double fallback;  // the key's default, for a value with no nearest sound value
        // How a yes/no flag is read: Number for no flag; ExactlyOne where the game takes only 1 as
        // yes (any other value keeps meaning no, so it becomes the default); NotZero where any
        // value but 0 is yes (so it becomes 1).
        enum class Flag { Number, ExactlyOne, NotZero };
        Flag flag = Flag::Number;
        // A value below the range takes the default rather than the minimum (no ant at all is
        // kept, but a negative count becomes the colony's first ant, not an empty nest).
        bool lowToDefault = false;
    };

    // The largest gold amount kept: the largest finite float, so any sum stays a number.
    static float MaxGold();

    // Every key the game keeps, each with its range (strings have none).
    static const std::vector<Range>& Ranges();
    [[nodiscard]] static const Range* Find(std::string_view key);

    // The value a stored number becomes: itself when sound, else the nearest sound value, or the
    // fallback for NaN. Only Int and Float ranges.
    static double Sound(const Range& range, double value);

    // Mends the store in place; returns one line per key it changed (empty when all was sound).
    static std::vector<std::string> Mend(PrefStore& prefs);
};

}  // namespace ac
