#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ModelPart.h"

namespace ac {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ValidModelReading, EveryShippedModelIsReadInOnePass) {
    int models = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(ANTCOLONY_ASSET_DIR) / "models")) {
        SCOPED_TRACE(entry.path().string());
        ModelPart model;
        EXPECT_TRUE(ReadValidModel(ReadText(entry.path()), model));
        EXPECT_FALSE(model.name.empty());
        EXPECT_FALSE(model.children.empty());
        ++models;
    }
    EXPECT_GT(models, 0);
}

TEST(ValidModelReading, ReadsEveryFieldInAnyOrder) {
    // Fields in an order of their own, whole numbers, colours of three and four numbers.
    const char* text = R"({"children": [
        {"materials": [{"texture": "gloss", "color": [1, 0, 0.5]}, {"color": "#00FF0080"}, {}],
         "shape": "sphere", "name": "Cherry", "size": [1, 2, 3], "active": false},
        {"name": "Empty", "rotation": [0, 90, -45]},
        {"name": "Plain", "shape": "cone", "children": [{"name": "Deep", "shape": "box"}]}
      ], "scale": [2, 2, 1000], "position": [-1.5, 0, 3], "name": "Root"})";
    ModelPart root;
    ASSERT_TRUE(ReadValidModel(text, root));
    EXPECT_EQ(root.name, "Root");
    EXPECT_EQ(root.position, Vec3(-1.5f, 0, 3));
    EXPECT_EQ(root.scale, Vec3(2, 2, 1000));
    EXPECT_FALSE(root.hasShape);
    EXPECT_TRUE(root.materials.empty()) << "a part without a shape has no materials";
    ASSERT_EQ(root.children.size(), 3u);

    const ModelPart& cherry = root.children[0];
    EXPECT_EQ(cherry.name, "Cherry");
    EXPECT_TRUE(cherry.hasShape);
    EXPECT_EQ(cherry.shape, MeshShape::Sphere);
    EXPECT_EQ(cherry.size, Vec3(1, 2, 3));
    EXPECT_FALSE(cherry.active);
    ASSERT_EQ(cherry.materials.size(), 3u);
    EXPECT_EQ(cherry.materials[0].mainTexture, "gloss");
    EXPECT_EQ(cherry.materials[0].color, Color(1, 0, 0.5f, 1));
    EXPECT_EQ(cherry.materials[1].color, Color::FromBytes(0, 255, 0, 0x80));
    EXPECT_FALSE(cherry.materials[1].hasMainTexture());
    EXPECT_EQ(cherry.materials[2].color, Color::white());

    const ModelPart& empty = root.children[1];
    EXPECT_EQ(empty.rotation, Vec3(0, 90, -45));
    EXPECT_EQ(empty.scale, Vec3::one());
    EXPECT_TRUE(empty.active);

    const ModelPart& plain = root.children[2];
    ASSERT_EQ(plain.materials.size(), 1u) << "a shape without materials gets one white one";
    EXPECT_EQ(plain.materials[0].color, Color::white());
    ASSERT_EQ(plain.children.size(), 1u);
    EXPECT_EQ(plain.children[0].shape, MeshShape::Box);
    EXPECT_EQ(plain.children[0].size, Vec3::one());
}

TEST(ValidModelReading, RefusesWhatTheLoaderMustNameOrReadOtherwise) {
    const char* refused[] = {
        "",
        "{\"name\": \"x\",",
        "[1, 2]",
        R"("a part")",
        R"({"shape": "box"})",
        R"({"name": "r", "children": [{"shape": "box"}]})",
        R"({"name": ""})",
        R"({"name": 3})",
        R"({"name": null})",
        R"({"name": "r", "position": [1, 2]})",
        R"({"name": "r", "position": [1, 2, 3, 4]})",
        R"({"name": "r", "position": [1, [2], 3]})",
        R"({"name": "r", "scale": [1, "2", 3]})",
        R"({"name": "r", "rotation": 90})",
        R"({"name": "r", "position": [1e39, 0, 0]})",
        R"({"name": "r", "scale": [3e38, 1, 1]})",
        R"({"name": "r", "children": [{"name": "c", "scale": [1, -5000, 1]}]})",
        R"({"name": "r", "shape": "torus"})",
        R"({"name": "r", "shape": 1})",
        R"({"name": "r", "shape": "box", "size": [1, -1, 1]})",
        R"({"name": "r", "size": [1, 1, 1]})",
        R"({"name": "r", "materials": [{}]})",
        R"({"name": "r", "shape": "box", "materials": []})",
        R"({"name": "r", "shape": "box", "materials": ["red"]})",
        R"({"name": "r", "shape": "box", "materials": [{"color": "#12345G"}]})",
        R"({"name": "r", "shape": "box", "materials": [{"color": "#123"}]})",
        R"({"name": "r", "shape": "box", "materials": [{"color": [1, 2, 0]}]})",
        R"({"name": "r", "shape": "box", "materials": [{"color": [1, 1]}]})",
        R"({"name": "r", "shape": "box", "materials": [{"color": true}]})",
        R"({"name": "r", "shape": "box", "materials": [{"texture": 5}]})",
        R"({"name": "r", "shape": "box", "materials": [{"texture": ""}]})",
        R"({"name": "r", "shape": "box", "materials": [{"colour": "#FFFFFF"}]})",
        R"({"name": "r", "active": 0})",
        R"({"name": "r", "children": {"name": "c"}})",
        R"({"name": "r", "postion": [0, 0, 0]})",
        // A field given twice: the document keeps the last, which the loader reads the slow way.
        R"({"name": "r", "name": "s"})",
        R"({"name": "r", "shape": "box", "materials": [{"color": "#FFFFFF", "color": "#000000"}]})",
        R"({"name": "r"} {"name": "s"})",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        ModelPart model;
        EXPECT_FALSE(ReadValidModel(text, model));
    }

    // Too deep a tree is refused; the deepest allowed is read.
    auto nested = [](int levels) {
        std::string deep = R"({"name": "p")";
        for (int i = 0; i < levels; ++i)
            deep += R"(, "children": [{"name": "p")";
        for (int i = 0; i < levels; ++i)
            deep += "}]";
        return deep + "}";
    };
    ModelPart model;
    EXPECT_TRUE(ReadValidModel(nested(kModelMaxDepth), model));
    EXPECT_FALSE(ReadValidModel(nested(kModelMaxDepth + 1), model));
}

}  // namespace
}  // namespace ac
