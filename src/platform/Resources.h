#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Prefab.h"

namespace ac {

// A model file that is missing or malformed, or a path name that is refused. The message names
// the file (or the path name) and what is wrong with it.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Built-in resources by path name: "Models/W1_F2" is the model file assets/models/W1_F2.json.
// A model is a tree of parts (name, local position, size, rotation, shape, materials, active,
// children); loading gives a template whose copies carry a Renderer per part with a shape.
// Loaded templates are cached by path; a failed load is not. The file format is described in
// docs/model-format.md. Path names hold only letters, digits, '_', '-' and '/', so that they
// cannot reach outside the models folder.
namespace Resources {
// The assets folder (the build's asset folder unless set); setting it empties the cache.
void SetRoot(std::string dir);
const std::string& root();
PrefabRef LoadModel(std::string_view path);  // throws ResourceError
void ClearCache();
}  // namespace Resources

}  // namespace ac
