/*
 * Turns a model path name into a template that can build any number of copies of the model.
 * LoadModel answers from the cache if it can; otherwise ModelFile maps the name to a file,
 * ModelReader parses and checks it into a tree of parts, and CollectTurns works out the rotations.
 * The template's build function then walks that tree with BuildPart, creating one object per part.
 * CollectTurns and BuildPart must visit the parts in the same order, because the rotations are
 * matched to parts by position alone. A failure anywhere in loading throws ResourceError before
 * anything is cached.
 */
#include "platform/Resources.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "platform/Color.h"
#include "platform/Engine.h"
#include "platform/ModelPart.h"
#include "platform/Quat.h"
#include "platform/Renderer.h"
#include "platform/Vec3.h"

namespace ac {

namespace {

using nlohmann::json;

constexpr std::string_view kModelPrefix = "Models/";
// The reader recurses per level of parts, down to kModelMaxDepth.
constexpr int kMaxDepth = kModelMaxDepth;
constexpr float kMaxScale = kModelMaxScale;
// 16 MiB, compared with the size on disk before a buffer of that size is allocated.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// A static inside a function is built on first use, so the root is ready even for a call made
// while other globals are still being initialized.
std::string& RootDir() {
    static std::string root = ANTCOLONY_ASSET_DIR;
    return root;
}

std::unordered_map<std::string, PrefabRef>& Cache() {
    static std::unordered_map<std::string, PrefabRef> cache;
    return cache;
}

[[noreturn]] void FailPath(std::string_view path, std::string_view what) {
    throw ResourceError("model path \"" + std::string(path) + "\": " + std::string(what));
}

// A plain safety rule: a path name may only name a file inside the models folder. Only letters,
// digits, '_', '-' and '/' between non-empty names are allowed, so no "..", no absolute path, no
// drive or escape character can ever reach the file system.
std::filesystem::path ModelFile(std::string_view path) {
    // substr stops at the end of a short name, so a path shorter than the prefix simply fails the
    // comparison.
    if (path.substr(0, kModelPrefix.size()) != kModelPrefix) {
        FailPath(path, "a model path starts with \"Models/\"");
    }
    std::string_view rest = path.substr(kModelPrefix.size());
    if (rest.empty())
        FailPath(path, "names no model");
    // The ranges are spelled out because the isalpha family depends on the locale and is undefined
    // for negative char values.
    for (char c : rest) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '/';
        if (!ok)
            FailPath(path, "only letters, digits, '_', '-' and '/' are allowed");
    }
    // A leading slash would make the name absolute, and joining an absolute path with / discards
    // the root on its left. front() and back() need the emptiness check above.
    if (rest.front() == '/' || rest.back() == '/' || rest.find("//") != std::string_view::npos) {
        FailPath(path, "has an empty folder name");
    }
    return std::filesystem::path(RootDir()) / "models" / (std::string(rest) + ".json");
}

// Reads one model file into a tree of parts; every complaint names the file and the field.
class ModelReader {
public:
    explicit ModelReader(std::string file) : file_(std::move(file)) {}

    ModelPart ReadFile() {
        std::error_code ec;
        if (!std::filesystem::exists(file_, ec))
            Fail("", "no such model file");
        if (!std::filesystem::is_regular_file(file_, ec))
            Fail("", "not a regular file");
        // On an error file_size returns the largest uintmax_t, so the limit below refuses that
        // case as well.
        const std::uintmax_t size = std::filesystem::file_size(file_, ec);
        if (size > kMaxFileBytes)
            Fail("", "file is too large");
        std::ifstream in(file_, std::ios::binary);
        // In one read of the size the folder gives, and then whatever is there beyond it (a file
        // that grew since), so that the text is the whole file as a character-wise read gives it.
        std::string text(static_cast<size_t>(size), '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // If the file shrank since its size was taken, gcount is smaller than the buffer, and the
        // padding zeros must go before parsing.
        text.resize(static_cast<size_t>(in.gcount()));
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The fail bit is not tested, because a short read of a file that shrank sets it too; only
        // a file that never opened or a real read error counts.
        if (!in.is_open() || in.bad())
            Fail("", "cannot be read");
        // A valid file is read in one pass; any other is read again below, which says why.
        if (ModelPart part; ReadValidModel(text, part))
            return part;
        // The slow path builds a whole document first, so that ReadPart can name the exact field
        // it objects to. Should it find nothing wrong, its result is used as it is.
        json doc;
        try {
            doc = json::parse(text);
        } catch (const json::exception& e) {
            Fail("", std::string("not valid JSON: ") + e.what());
        }
        return ReadPart(doc, "", 0);
    }

private:
    // The message reads file, place, complaint, as in "x.json: children[0].scale[1]: expected a
    // number". An empty place means the complaint is about the file as a whole.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw ResourceError(file_ + ": " + (where.empty() ? what : where + ": " + what));
    }

    // The root has an empty prefix, so its fields are named without a leading dot.
    static std::string Field(const std::string& prefix, const char* name) {
        return prefix.empty() ? std::string(name) : prefix + "." + name;
    }

    float Number(const json& j, const std::string& where) const {
        if (!j.is_number())
            Fail(where, "expected a number");
        // Read as a double so that a value such as 1e39, beyond the float range, is caught here;
        // converting it to float first would be undefined.
        double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
            Fail(where, "number out of range");
        }
        return static_cast<float>(d);
    }

    Vec3 ReadVec3(const json& j, const std::string& where) const {
        if (!j.is_array() || j.size() != 3)
            Fail(where, "expected an array of 3 numbers");
        return {Number(j[0], where + "[0]"), Number(j[1], where + "[1]"),
                Number(j[2], where + "[2]")};
    }

    Color ReadColor(const json& j, const std::string& where) const {
        if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            // The length is tested first, so s[0] is not read from an empty string.
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
                Fail(where, "expected \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
            }
            std::optional<Color> c = Color::FromHex(s);
            if (!c)
                Fail(where, "\"" + s + "\" is not a hex colour");
            return *c;
        }
        if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            // With three numbers the fourth keeps its 1, which makes the colour opaque.
            float c[4] = {1.f, 1.f, 1.f, 1.f};
            for (size_t i = 0; i < j.size(); ++i) {
                std::string at = where + "[" + std::to_string(i) + "]";
                c[i] = Number(j[i], at);
                if (c[i] < 0.f || c[i] > 1.f)
                    Fail(at, "colour components go from 0 to 1");
            }
            return {c[0], c[1], c[2], c[3]};
        }
        Fail(where, "expected \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
    }

    Material ReadMaterial(const json& j, const std::string& where) const {
        if (!j.is_object())
            Fail(where, "expected an object");
        // Both fields are optional: an empty object gives a white material without a texture.
        Material m;
        for (const auto& [key, value] : j.items()) {
            std::string at = where + "." + key;
            if (key == "color") {
                m.color = ReadColor(value, at);
            } else if (key == "texture") {
                if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
                    Fail(at, "expected a texture name");
                }
                m.mainTexture = value.get<std::string>();
            } else {
                Fail(where, "unknown field \"" + key + "\"");
            }
        }
        return m;
    }

    // A file can name just these four shapes; the other values of MeshShape have no name here and
    // are refused as unknown.
    MeshShape ReadShape(const json& j, const std::string& where) const {
        if (!j.is_string())
            Fail(where, "expected a shape name");
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "box")
            return MeshShape::Box;
        if (s == "sphere")
            return MeshShape::Sphere;
        if (s == "cylinder")
            return MeshShape::Cylinder;
        if (s == "cone")
            return MeshShape::Cone;
        Fail(where, "unknown shape \"" + s + "\" (box, sphere, cylinder or cone)");
    }

    // Reads one part and, through recursion, everything below it. The root has depth 0, so a part
    // at depth kMaxDepth is still accepted and its children are refused. An unknown field is an
    // error, so a misspelled name is reported instead of silently leaving a default in place.
    ModelPart ReadPart(const json& j, const std::string& where, int depth) const {
        if (depth > kMaxDepth)
            Fail(where, "parts nested too deeply");
        if (!j.is_object())
            Fail(where.empty() ? "model" : where, "expected an object");
        ModelPart p;
        // Fields can arrive in any order, so the rules that involve several of them wait until the
        // loop has seen them all.
        bool hasName = false, hasSize = false, hasMaterials = false;
        for (const auto& [key, value] : j.items()) {
            std::string at = Field(where, key.c_str());
            if (key == "name") {
                if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
                    Fail(at, "expected a non-empty name");
                }
                p.name = value.get<std::string>();
                hasName = true;
            } else if (key == "position") {
                p.position = ReadVec3(value, at);
            } else if (key == "rotation") {
                p.rotation = ReadVec3(value, at);
            } else if (key == "scale") {
                p.scale = ReadVec3(value, at);
                // A part blown up past this spreads its pieces beyond any ground the ants walk
                // (a root scale of 3e38 puts every piece at infinity), so it could never be eaten.
                for (float c : {p.scale.x, p.scale.y, p.scale.z}) {
                    // The limit is on magnitude: negative scales, which mirror the part, and zero
                    // pass.
                    if (std::fabs(c) > kMaxScale)
                        Fail(at, "scale beyond " + std::to_string(int(kMaxScale)));
                }
            } else if (key == "shape") {
                p.shape = ReadShape(value, at);
                p.hasShape = true;
            } else if (key == "size") {
                p.size = ReadVec3(value, at);
                // Zero is allowed, which leaves room for a flat shape.
                if (p.size.x < 0.f || p.size.y < 0.f || p.size.z < 0.f) {
                    Fail(at, "sizes cannot be negative");
                }
                hasSize = true;
            } else if (key == "materials") {
                if (!value.is_array() || value.empty()) {
                    Fail(at, "expected a non-empty array of materials");
                }
                for (size_t i = 0; i < value.size(); ++i) {
                    p.materials.push_back(
                        ReadMaterial(value[i], at + "[" + std::to_string(i) + "]"));
                }
                hasMaterials = true;
            } else if (key == "active") {
                if (!value.is_boolean())
                    Fail(at, "expected true or false");
                p.active = value.get<bool>();
            } else if (key == "children") {
                if (!value.is_array())
                    Fail(at, "expected an array of parts");
                for (size_t i = 0; i < value.size(); ++i) {
                    p.children.push_back(
                        ReadPart(value[i], at + "[" + std::to_string(i) + "]", depth + 1));
                }
            } else {
                Fail(where.empty() ? "model" : where, "unknown field \"" + key + "\"");
            }
        }
        if (!hasName)
            Fail(where.empty() ? "model" : where, "missing name");
        if (!p.hasShape && (hasSize || hasMaterials)) {
            Fail(where.empty() ? "model" : where, "size or materials given without a shape");
        }
        // Renderer::material() takes the front of the list, so a part with a shape must have at
        // least one material; a plain white one stands in.
        if (p.hasShape && p.materials.empty())
            p.materials.push_back(Material{});
        return p;
    }

    std::string file_;
};

// A model as read, with each part's turn worked out once for all its copies: the turns in the
// order BuildPart meets the parts (each before its children).
struct LoadedModel {
    ModelPart root;
    // One entry per part, the root included, so it is never empty once filled.
    std::vector<Quat> turns;
};

// Must visit parts exactly as BuildPart does. For a root with children A and B, where A has a
// child A1, the list is root, A, A1, B.
void CollectTurns(const ModelPart& p, std::vector<Quat>& out) {
    out.push_back(Quat::Euler(p.rotation));
    for (const ModelPart& child : p.children)
        CollectTurns(child, out);
}

// The cursor is passed by reference so that all levels advance the same one: after A and its child
// A1 have taken their turns, B finds its own next. Passed by value, B would get the turn of A1.
GameObject* BuildPart(Engine& engine, const ModelPart& p, Transform* parent, const Quat*& turn) {
    GameObject& g = engine.CreateObject(p.name, parent);
    Transform& t = g.transform();
    t.SetLocalPosition(p.position);
    t.SetLocalRotation(*turn++);
    t.SetLocalScale(p.scale);
    if (p.hasShape) {
        Renderer& r = g.AddComponent<Renderer>();
        r.shape = p.shape;
        r.size = p.size;
        // Copied from the shared model, so recolouring one built object leaves the model and its
        // other copies as they were.
        r.materials = p.materials;
    }
    for (const ModelPart& child : p.children)
        BuildPart(engine, child, &t, turn);
    // Switched off last, once its renderer and its children are in place.
    if (!p.active)
        g.SetActive(false);
    return &g;
}

}  // namespace

// The same path name means a different file under another root, so templates cached from the old
// one must go.
void Resources::SetRoot(std::string dir) {
    RootDir() = std::move(dir);
    ClearCache();
}

// Refers to the live string, so a reference kept by the caller shows the new folder after SetRoot.
const std::string& Resources::root() {
    return RootDir();
}

PrefabRef Resources::LoadModel(std::string_view path) {
    auto& cache = Cache();
    // Looking up before checking the name is enough, since a name enters the cache only after
    // ModelFile accepted it and its file was read.
    if (auto it = cache.find(std::string(path)); it != cache.end())
        return it->second;
    std::filesystem::path file = ModelFile(path);
    auto loaded = std::make_shared<LoadedModel>();
    loaded->root = ModelReader(file.string()).ReadFile();
    CollectTurns(loaded->root, loaded->turns);
    // From here on the model is shared as const, because every copy built later reads the same
    // tree.
    std::shared_ptr<const LoadedModel> model = std::move(loaded);
    // The function holds its own share of the model, so a template already handed out keeps
    // working after the cache is emptied.
    PrefabRef prefab = MakePrefab(model->root.name, [model](Engine& engine) {
        // A fresh cursor for each build; one kept between builds would run past the end on the
        // second copy.
        const Quat* turn = model->turns.data();
        return BuildPart(engine, model->root, nullptr, turn);
    });
    cache.emplace(std::string(path), prefab);
    return prefab;
}

// The next LoadModel of any path reads its file again and returns a new template, distinct from
// the ones still held elsewhere.
void Resources::ClearCache() {
    Cache().clear();
}

}  // namespace ac
