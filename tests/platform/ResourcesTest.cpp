/*
 * Checks how Resources::LoadModel reads a JSON file from the models folder under the current root,
 * and how Engine::Instantiate turns the result into a tree of objects. A name such as
 * "Models/Inside" stands for models/Inside.json. The root is static state shared by the tests, so
 * the fixture sets it before each test and puts the asset folder back afterwards. Tests that need
 * their own files write them into a TempRoot and point the root there before loading. Problems
 * arrive as ResourceError, whose text is compared as well as its type.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/Engine.h"
#include "platform/MemoryPrefStore.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/headless/HeadlessBackend.h"

namespace ac {
namespace {

namespace fs = std::filesystem;

// Built from the path the compiler was given for this source, so the source tree must still be in
// place when the tests run. If that path is relative, the working directory matters too.
const fs::path kFixtures = fs::path(__FILE__).parent_path() / "fixtures";

class ResourcesTest : public ::testing::Test {
protected:
    MemoryPrefStore prefs;
    HeadlessBackend backend;
    // Holds the addresses of prefs and backend, so it must stay declared after them: members are
    // built in order and destroyed in reverse, which keeps both alive for as long as the engine.
    Engine engine{EngineServices{&prefs, &backend, nullptr, 1}};

    void SetUp() override { Resources::SetRoot(kFixtures.string()); }
    // Runs after the test body has ended and its TempRoot folders are gone. Without it the static
    // root could go on naming a removed folder.
    void TearDown() override { Resources::SetRoot(ANTCOLONY_ASSET_DIR); }
};

// A folder of its own under the temporary folder, with a models folder in it.
class TempRoot {
public:
    TempRoot() {
        std::string pattern = (fs::temp_directory_path() / "antcolony-models-XXXXXX").string();
        // mkdtemp writes the unique name over the six X's in the buffer itself, so pattern has to
        // be a modifiable string and holds the real folder name afterwards.
        if (mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
        fs::create_directories(path_ / "models");
    }
    ~TempRoot() {
        // With an error_code, remove_all reports file system errors there instead of throwing; an
        // exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would share the folder, and whichever object died first would delete it under the
    // other.
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const fs::path& path() const { return path_; }
    // Creates missing parent folders and replaces a file already there, which lets a test write
    // the same model again with other text.
    fs::path Write(const std::string& relative, std::string_view text) const {
        fs::path p = path_ / relative;
        fs::create_directories(p.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text has left
        // its buffer before a test loads the file. Binary mode keeps the bytes as given.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

private:
    fs::path path_;
};

// Searches direct children only and returns the first match, or null if there is none. Deeper
// parts are reached step by step, as with Cherry under Top.
Transform* Child(GameObject& g, const char* name) {
    for (Transform* t : g.transform().children()) {
        if (t->gameObject().name() == name)
            return t;
    }
    return nullptr;
}

// Walks one fixture model from root to grandchild, then makes a second copy to show that the
// copies share no state. The expected numbers mirror the Cake fixture, so the two must change
// together.
TEST_F(ResourcesTest, LoadsATreeOfPartsWithRenderers) {
    PrefabRef model = Resources::LoadModel("Models/Cake");
    ASSERT_TRUE(model);
    EXPECT_EQ(Resources::LoadModel("Models/Cake"), model) << "loaded once, then cached";

    GameObject& cake = engine.Instantiate(*model);
    EXPECT_EQ(cake.name(), "Cake");
    EXPECT_EQ(cake.transform().localPosition(), Vec3(0, 0, 3));
    EXPECT_EQ(cake.GetComponent<Renderer>(), nullptr) << "a part without a shape draws nothing";
    ASSERT_EQ(cake.transform().childCount(), 4);
    EXPECT_EQ(cake.transform().GetChild(0)->gameObject().name(), "Base") << "file order";

    Renderer* base = Child(cake, "Base")->gameObject().GetComponent<Renderer>();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->shape, MeshShape::Cylinder);
    EXPECT_EQ(base->size, Vec3(2, 0.4f, 2));
    ASSERT_EQ(base->materials.size(), 1u);
    EXPECT_EQ(base->materials[0].color, Color::FromBytes(0x5C, 0x43, 0x2A));
    EXPECT_FALSE(base->materials[0].hasMainTexture());

    Transform& top = *Child(cake, "Top");
    EXPECT_EQ(top.localPosition(), Vec3(0, 0.6f, 0));
    // Compares by the angle between the rotations with a small tolerance; exact equality is
    // checked separately further down.
    EXPECT_NEAR(Quat::Angle(top.localRotation(), Quat::Euler(0, 90, 0)), 0.f, 0.01f);
    EXPECT_EQ(top.localScale(), Vec3(1, 2, 1));
    GameObject& cherry = top.GetChild(0)->gameObject();
    EXPECT_EQ(cherry.name(), "Cherry");
    Renderer* r = cherry.GetComponent<Renderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->shape, MeshShape::Sphere);
    ASSERT_EQ(r->materials.size(), 3u);
    EXPECT_EQ(r->materials[0].mainTexture, "gloss");
    EXPECT_EQ(r->materials[1].color, Color(1, 0, 0.5f, 1));
    EXPECT_FALSE(r->materials[1].hasMainTexture());
    // The fourth byte is alpha: 0x80 is 128 of 255, about half opaque.
    EXPECT_EQ(r->materials[2].color, Color::FromBytes(0, 255, 0, 0x80));
    // Local placement is kept under a moved, turned parent.
    Vec3 expected = top.TransformPoint(Vec3(0.1f, 0.2f, -0.1f));
    EXPECT_NEAR(Vec3::Distance(cherry.transform().position(), expected), 0.f, 1e-5f);

    GameObject& plate = Child(cake, "NonEatable_Plate")->gameObject();
    // Being inactive does not leave a part out: it is still created, listed among the children and
    // given its renderer.
    EXPECT_FALSE(plate.activeSelf());
    Renderer* plateRenderer = plate.GetComponent<Renderer>();
    ASSERT_NE(plateRenderer, nullptr);
    EXPECT_EQ(plateRenderer->shape, MeshShape::Box);
    EXPECT_EQ(plateRenderer->size, Vec3::one()) << "defaults: unit size, one white material";
    ASSERT_EQ(plateRenderer->materials.size(), 1u);
    EXPECT_EQ(plateRenderer->materials[0].color, Color::white());
    EXPECT_EQ(Child(cake, "Candle")->gameObject().GetComponent<Renderer>()->shape, MeshShape::Cone);

    // Each copy is a tree of its own.
    GameObject& second = engine.Instantiate(*model);
    // Recolours the second copy only; the first copy's Base must keep its brown, which fails if
    // the copies share materials.
    Child(second, "Base")->gameObject().GetComponent<Renderer>()->material().color = Color::black();
    EXPECT_EQ(base->materials[0].color, Color::FromBytes(0x5C, 0x43, 0x2A));
    // Every copy turns a part exactly as its angles give, and leaves an unturned part unturned.
    EXPECT_EQ(Child(second, "Top")->localRotation(), Quat::Euler(0, 90, 0));
    EXPECT_EQ(top.localRotation(), Quat::Euler(0, 90, 0));
    EXPECT_EQ(Child(second, "Top")->GetChild(0)->localRotation(), Quat::Euler(0, 0, 0));
    EXPECT_EQ(Child(second, "Base")->localRotation(), Quat::Euler(0, 0, 0));

    // A subfolder in the path name is allowed, and the object is named "Crumb" without the folder.
    GameObject& crumb = engine.Instantiate(*Resources::LoadModel("Models/sub/Crumb"));
    EXPECT_EQ(crumb.name(), "Crumb");
}

TEST_F(ResourcesTest, PathNamesCannotLeaveTheModelsFolder) {
    // A valid model just outside the models folder: no path name may reach it.
    TempRoot root;
    root.Write("outside.json", R"({"name": "outside"})");
    root.Write("models/Inside.json", R"({"name": "inside"})");
    Resources::SetRoot(root.path().string());
    // Shows that this root works, so the refusals below cannot be blamed on a wrong setup.
    EXPECT_EQ(Resources::LoadModel("Models/Inside")->name, "inside");

    // The prefix is matched by case: the folder on disk is "models", yet a path name has to begin
    // with "Models/". The entries cover climbing out with "..", absolute paths, doubled or
    // trailing slashes, a written extension, and characters such as blanks, backslashes and
    // percent signs.
    const char* rejected[] = {
        "Models/../outside",
        "Models/..",
        "Models/x/../../outside",
        "/etc/passwd",
        "Models//etc/passwd",
        "Models/",
        "Models",
        "models/Inside",
        "Other/Inside",
        "Models/Inside.json",
        "Models/In side",
        "Models/In\\side",
        "Models/Inside/",
        "Models/%2e%2e/outside",
        "Models/~",
        "",
    };
    for (const char* path : rejected) {
        SCOPED_TRACE(path);
        try {
            Resources::LoadModel(path);
            // Reached only when LoadModel did not throw. An exception of another type is not
            // caught here, and gtest reports it as a failure of the test.
            ADD_FAILURE() << "loaded";
        } catch (const ResourceError& e) {
            // The message must contain the path in quotes exactly as it was asked for.
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + path + "\""),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST_F(ResourcesTest, EveryProblemNamesTheFileAndWhatIsWrong) {
    // what labels the case in failure output, text is the file's content, and message is a
    // fragment that the error has to contain, not the whole of it.
    struct Case {
        const char* what;
        const char* text;  // null: no file at all
        const char* message;
    };
    // Fragments lead to the faulty spot by zero-based index: children[1].children[0].position is
    // the position of the first child of the second child. The two large numbers hit different
    // limits: 1e39 is beyond a float's maximum of about 3.4e38 and is out of range, while 3e38
    // still fits and is stopped by the scale limit of 1000. The -5000 case shows that a scale's
    // size counts, not its sign.
    const Case cases[] = {
        {"missing file", nullptr, "no such model file"},
        {"not JSON", "{\"name\": \"x\",", "not valid JSON"},
        {"empty file", "", "not valid JSON"},
        {"not an object", "[1, 2]", "model: expected an object"},
        {"no name", R"({"shape": "box"})", "model: missing name"},
        {"child without name", R"({"name": "r", "children": [{"shape": "box"}]})",
         "children[0]: missing name"},
        {"empty name", R"({"name": ""})", "name: expected a non-empty name"},
        {"name of another type", R"({"name": 3})", "name: expected a non-empty name"},
        {"short position", R"({"name": "r", "position": [1, 2]})",
         "position: expected an array of 3 numbers"},
        {"text in a vector", R"({"name": "r", "scale": [1, "2", 3]})",
         "scale[1]: expected a number"},
        {"rotation not an array", R"({"name": "r", "rotation": 90})",
         "rotation: expected an array of 3 numbers"},
        {"too large a number", R"({"name": "r", "position": [1e39, 0, 0]})",
         "position[0]: number out of range"},
        {"a scale no ground holds", R"({"name": "r", "scale": [3e38, 1, 1]})",
         "scale: scale beyond 1000"},
        {"a child scaled past any ground",
         R"({"name": "r", "children": [{"name": "c", "scale": [1, -5000, 1]}]})",
         "children[0].scale: scale beyond 1000"},
        {"unknown shape", R"({"name": "r", "shape": "torus"})", "shape: unknown shape \"torus\""},
        {"shape of another type", R"({"name": "r", "shape": 1})", "shape: expected a shape name"},
        {"negative size", R"({"name": "r", "shape": "box", "size": [1, -1, 1]})",
         "size: sizes cannot be negative"},
        {"size without shape", R"({"name": "r", "size": [1, 1, 1]})",
         "size or materials given without a shape"},
        {"no materials", R"({"name": "r", "shape": "box", "materials": []})",
         "materials: expected a non-empty array of materials"},
        {"material not an object", R"({"name": "r", "shape": "box", "materials": ["red"]})",
         "materials[0]: expected an object"},
        {"bad hex colour", R"({"name": "r", "shape": "box", "materials": [{"color": "#12345G"}]})",
         "materials[0].color: \"#12345G\" is not a hex colour"},
        {"short hex colour", R"({"name": "r", "shape": "box", "materials": [{"color": "#123"}]})",
         "materials[0].color: expected \"#RRGGBB\""},
        {"colour out of range",
         R"({"name": "r", "shape": "box", "materials": [{"color": [1, 2, 0]}]})",
         "materials[0].color[1]: colour components go from 0 to 1"},
        {"colour of another type",
         R"({"name": "r", "shape": "box", "materials": [{"color": true}]})",
         "materials[0].color: expected"},
        {"texture not a name", R"({"name": "r", "shape": "box", "materials": [{"texture": 5}]})",
         "materials[0].texture: expected a texture name"},
        {"unknown material field",
         R"({"name": "r", "shape": "box", "materials": [{"colour": "#FFFFFF"}]})",
         "materials[0]: unknown field \"colour\""},
        {"active not a flag", R"({"name": "r", "active": 0})", "active: expected true or false"},
        {"children not a list", R"({"name": "r", "children": {"name": "c"}})",
         "children: expected an array of parts"},
        {"misspelt field", R"({"name": "r", "postion": [0, 0, 0]})",
         "model: unknown field \"postion\""},
        {"deep in the tree",
         R"({"name": "r", "children": [{"name": "a"}, {"name": "b", "children": [{"name": "c", "position": null}]}]})",
         "children[1].children[0].position: expected an array of 3 numbers"},
    };
    TempRoot root;
    Resources::SetRoot(root.path().string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path file = root.path() / "models" / "Broken.json";
        // The cases share one file name, so the previous text is removed first; a case with null
        // text then finds no file wherever it stands in the table. Removing a file that does not
        // exist is no error.
        fs::remove(file);
        if (c.text)
            root.Write("models/Broken.json", c.text);
        try {
            // Loading the same name each time works only because failures are not cached;
            // otherwise later cases would not get their own message.
            Resources::LoadModel("Models/Broken");
            ADD_FAILURE() << "loaded";
        } catch (const ResourceError& e) {
            std::string message = e.what();
            // rfind with position 0 can match only at the very start, so this requires the message
            // to begin with the file's full path.
            EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }

    // Too deep a tree is refused rather than followed.
    std::string deep = R"({"name": "p")";
    // Forty nested children below the root make 41 levels. The second loop closes each child's
    // object and list, and the last brace closes the root, so the text is valid JSON and only its
    // depth can be refused.
    for (int i = 0; i < 40; ++i)
        deep += R"(, "children": [{"name": "p")";
    for (int i = 0; i < 40; ++i)
        deep += "}]";
    deep += "}";
    root.Write("models/Deep.json", deep);
    EXPECT_THROW(Resources::LoadModel("Models/Deep"), ResourceError);
}

// Covers a repeat at the root, where the second name comes after the children, and one inside a
// child. The first values are valid too, so nothing but the order decides: "last" and (2, 3, 4)
// win.
TEST_F(ResourcesTest, AFieldGivenTwiceKeepsItsLastValue) {
    TempRoot root;
    Resources::SetRoot(root.path().string());
    root.Write("models/Twice.json",
               R"({"name": "first", "children": [{"name": "c", "shape": "box", "size": [1, 1, 1],
                   "size": [2, 3, 4]}], "name": "last"})");
    GameObject& model = engine.Instantiate(*Resources::LoadModel("Models/Twice"));
    EXPECT_EQ(model.name(), "last");
    ASSERT_EQ(model.transform().childCount(), 1);
    EXPECT_EQ(model.transform().GetChild(0)->gameObject().GetComponent<Renderer>()->size,
              Vec3(2, 3, 4));
}

TEST_F(ResourcesTest, ValidJsonOfEveryKindIsRead) {
    // A \u escape, a name in UTF-8, a byte-order mark and a number too small for a double are
    // all valid JSON, each read as the JSON library reads it.
    TempRoot root;
    Resources::SetRoot(root.path().string());
    const struct {
        const char* model;
        std::string text;
        const char* name;
        float x;
    } cases[] = {
        {"Escaped", R"({"name": "Cr\u00e8me", "position": [1, 0, 0]})", "Cr\xc3\xa8me", 1.f},
        {"Utf8", "{\"name\": \"Cr\xc3\xa8me\", \"position\": [2, 0, 0]}", "Cr\xc3\xa8me", 2.f},
        {"Marked", "\xef\xbb\xbf{\"name\": \"Marked\", \"position\": [3, 0, 0]}", "Marked", 3.f},
        {"Tiny", R"({"name": "Tiny", "position": [1e-400, 0, 0]})", "Tiny", 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        root.Write(std::string("models/") + c.model + ".json", c.text);
        GameObject& model =
            engine.Instantiate(*Resources::LoadModel(std::string("Models/") + c.model));
        EXPECT_EQ(model.name(), c.name);
        // Exact comparison is fine here, since 0, 1, 2 and 3 have exact float values.
        EXPECT_EQ(model.transform().localPosition().x, c.x);
    }
}

// One model name goes through three states: broken, repaired under the same root, then present
// under another root with other content.
TEST_F(ResourcesTest, FailedLoadsAreRetriedAndRootsKeptApart) {
    TempRoot first;
    TempRoot second;
    Resources::SetRoot(first.path().string());
    // The text stops after a comma with its object unclosed, so parsing fails.
    first.Write("models/W1_F0.json", R"({"name": "broken",)");
    EXPECT_THROW(Resources::LoadModel("Models/W1_F0"), ResourceError);
    first.Write("models/W1_F0.json", R"({"name": "fixed"})");
    EXPECT_EQ(Resources::LoadModel("Models/W1_F0")->name, "fixed") << "a failure is not cached";

    second.Write("models/W1_F0.json", R"({"name": "second"})");
    Resources::SetRoot(second.path().string());
    // "fixed" is already loaded under this name from the first root; a cache keyed by the name
    // alone would return it here instead of "second".
    EXPECT_EQ(Resources::LoadModel("Models/W1_F0")->name, "second");
}

}  // namespace
}  // namespace ac
