// Any bytes as a preference file: opening must either load it, mend its rows, move it aside or
// refuse it with a message; never crash, and an opened store must take a write.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/SqlitePrefStore.h"

namespace {

std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "antcolony-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    const fs::path folder = Folder();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        fs::remove_all(e.path(), ec);
    const fs::path file = folder / "prefs.sqlite3";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ac::SqlitePrefStore::OpenResult r = ac::SqlitePrefStore::Open(file);
    if (r.store) {
        r.store->SetInt("total_ants", 3);
        r.store->Flush();
        if (r.store->GetInt("total_ants") != 3)
            std::abort();
    } else if (r.message.empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}
