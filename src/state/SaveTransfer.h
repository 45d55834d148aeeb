#pragma once

#include <string>
#include <string_view>

#include "platform/MemoryPrefStore.h"

namespace ac {

class SqlitePrefStore;

// A save as a JSON document, for `--export-save FILE` and `--import-save FILE`:
//
//   {"format": "antcolony-save", "version": 1,
//    "keys": {"total_gold": 120.5, "AntCount_World_0": 3, "quit_time": "-8584..."}}
//
// Only the keys SaveGuard knows travel, each with its type. An import is checked whole before
// anything is written: the format, every key known, each value of its key's type, finite and
// within its range, a `quit_time` that decodes. A document that fails any check is refused with
// the reason and the save stays as it was.
class SaveTransfer {
public:
    static constexpr std::string_view kFormat = "antcolony-save";
    static constexpr int kVersion = 1;

    // The known keys of `values` as a document. Values outside their range are written as SaveGuard
    // would mend them, so an exported save always imports.
    static std::string Export(const PrefMap& values);

    // Reads a document into `out`. Returns an empty string, or the reason it is refused (then
    // `out` is left empty).
    static std::string Import(std::string_view document, PrefMap& out);

    // Makes the game's keys in `store` those of `document` (checked whole, as Import does), in
    // one transaction: a game key the document lacks is dropped, keys that are not the game's
    // stay. The web page uses it for the copy of the save it keeps beside its slower storage.
    // Returns an empty string, or why not (nothing is changed then).
    static std::string ApplyOnTop(SqlitePrefStore& store, std::string_view document);
};

}  // namespace ac
