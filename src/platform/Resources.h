#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Prefab.h"

namespace ac {

// A model file that is missing or malformed. The message names the file.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Built-in resources by path name: "Models/W1_F2" is the model file assets/models/W1_F2.json.
// A model is a tree of parts (name, local position, size, rotation, shape, materials, active,
// children); loading gives a template whose copies carry a Renderer per part. Loaded templates
// are cached by path.
namespace Resources {
void SetRoot(std::string dir);  // the assets folder
const std::string& root();
PrefabRef LoadModel(std::string_view path);  // throws ResourceError
void ClearCache();
}  // namespace Resources

}  // namespace ac
