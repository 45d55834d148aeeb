#pragma once

#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace ac {

// A per-world preference key, a prefix followed by a number in plain decimal ("AntCount_World_" and
// 3 give "AntCount_World_3"), built in a buffer of its own so that the properties read on every
// frame build their keys without touching the heap.
class PrefKey {
public:
    static constexpr size_t kCapacity = 64;

    // Throws std::length_error if the key does not fit: a shortened key would address another
    // value without anyone noticing.
    PrefKey(std::string_view prefix, int n) {
        // 11 characters hold any int with its sign.
        if (prefix.size() > kCapacity - 11)
            throw std::length_error("PrefKey prefix too long");
        if (!prefix.empty())  // an empty view may hold no address at all, which memcpy refuses
            std::memcpy(buffer_, prefix.data(), prefix.size());
        auto [end, ec] = std::to_chars(buffer_ + prefix.size(), buffer_ + kCapacity, n);
        (void)ec;  // cannot fail: room for the longest int was checked above
        size_ = static_cast<size_t>(end - buffer_);
    }

    [[nodiscard]] std::string_view view() const { return {buffer_, size_}; }

private:
    char buffer_[kCapacity];
    size_t size_;
};

// A key is built in its own buffer, never on the heap: it is a plain value of fixed size.
static_assert(std::is_trivially_copyable_v<PrefKey> && std::is_trivially_destructible_v<PrefKey>);

}  // namespace ac
