// One stored row as the decoder sees it: a type name and a value of any SQLite kind.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/PrefRow.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 + sizeof(std::int64_t) + sizeof(double))
        return 0;
    ac::StoredValue v;
    v.kind = static_cast<ac::StoredValue::Kind>(data[0] % 5);
    std::memcpy(&v.integer, data + 1, sizeof v.integer);
    std::memcpy(&v.real, data + 1 + sizeof v.integer, sizeof v.real);
    const std::size_t rest = 1 + sizeof v.integer + sizeof v.real;
    const std::string tail(reinterpret_cast<const char*>(data + rest), size - rest);
    const std::size_t cut = tail.find('\0');
    const std::string type = tail.substr(0, cut);
    v.text = cut == std::string::npos ? std::string() : tail.substr(cut + 1);
    std::string why;
    ac::PrefValue value;
    if (!ac::DecodePrefRow(type, v, value, why) && why.empty())
        std::abort();  // a refused row always says why
    return 0;
}
