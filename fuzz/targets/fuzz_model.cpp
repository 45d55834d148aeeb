// Any bytes as a food model file: the loader either builds the model or throws a ResourceError
// naming the file; never anything else.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path root = [] {
        std::string pattern = (fs::temp_directory_path() / "antcolony-fuzz-model-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        fs::create_directories(fs::path(pattern) / "models");
        return fs::path(pattern);
    }();
    {
        std::ofstream out(root / "models" / "F.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ac::Resources::SetRoot(root.string());
    try {
        ac::Resources::LoadModel("Models/F");
    } catch (const ac::ResourceError&) {
    }
    return 0;
}
