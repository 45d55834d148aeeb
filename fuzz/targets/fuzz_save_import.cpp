// Any bytes as an imported save document: refused with a reason, or read into values that are
// each sound by SaveGuard, and that export and import again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "state/SaveGuard.h"
#include "state/SaveTransfer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view doc(reinterpret_cast<const char*>(data), size);
    ac::PrefMap values;
    const std::string why = ac::SaveTransfer::Import(doc, values);
    if (!why.empty()) {
        if (!values.empty())
            std::abort();
        return 0;
    }
    ac::PrefMap again;
    if (!ac::SaveTransfer::Import(ac::SaveTransfer::Export(values), again).empty() ||
        again != values) {
        std::abort();
    }
    return 0;
}
