/*
 * Holds the one-pass model reader, ReadValidModel, to the JSON library's reading of the same text.
 * The reader returns true and fills a ModelPart tree only for a fully valid model; for anything
 * else it returns false, and the loader takes the slower document reading, which can say what is
 * wrong. So the tests compare accepted numbers and strings with the library's values and then go
 * through tables of texts that must be refused, first broken JSON, then mostly sound JSON that is
 * no acceptable model.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ModelPart.h"

namespace ac {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, without newline translation. A file that cannot
// be opened gives an empty string, which ReadValidModel refuses, so the caller's check still
// fails.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ValidModelReading, EveryShippedModelIsReadInOnePass) {
    int models = 0;
    // Every entry of the folder goes to the reader, whatever its extension, so a file there that
    // is not a model fails the test. The trace names the entry at fault.
    for (const auto& entry : fs::directory_iterator(fs::path(ANTCOLONY_ASSET_DIR) / "models")) {
        SCOPED_TRACE(entry.path().string());
        ModelPart model;
        EXPECT_TRUE(ReadValidModel(ReadText(entry.path()), model));
        EXPECT_FALSE(model.name.empty());
        EXPECT_FALSE(model.children.empty());
        ++models;
    }
    // Without this, an empty folder would pass, since the loop would check nothing.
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
    // The root's children come first in the text and its name last, so the reader cannot rely on
    // knowing a part's name, or whether it has a shape, before it reads the other fields. Cherry
    // likewise lists its materials before its shape.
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
    // Three numbers leave the alpha at 1.
    EXPECT_EQ(cherry.materials[0].color, Color(1, 0, 0.5f, 1));
    // The digits are read in pairs as red, green, blue and alpha: 00, FF, 00, 80 gives 0, 255, 0,
    // 128.
    EXPECT_EQ(cherry.materials[1].color, Color::FromBytes(0, 255, 0, 0x80));
    EXPECT_FALSE(cherry.materials[1].hasMainTexture());
    EXPECT_EQ(cherry.materials[2].color, Color::white());

    const ModelPart& empty = root.children[1];
    EXPECT_EQ(empty.rotation, Vec3(0, 90, -45));
    // Fields left out take their defaults: scale one here, active true, and size one for the box
    // further down.
    EXPECT_EQ(empty.scale, Vec3::one());
    EXPECT_TRUE(empty.active);

    const ModelPart& plain = root.children[2];
    ASSERT_EQ(plain.materials.size(), 1u) << "a shape without materials gets one white one";
    EXPECT_EQ(plain.materials[0].color, Color::white());
    ASSERT_EQ(plain.children.size(), 1u);
    EXPECT_EQ(plain.children[0].shape, MeshShape::Box);
    EXPECT_EQ(plain.children[0].size, Vec3::one());
}

// What the loader's document reading makes of a number: the JSON library's double, as a float.
uint32_t DocumentBits(const std::string& number) {
    // The value goes through double on purpose: rounding to double and then to float can differ in
    // the last bit from rounding the text straight to float. Returning the bits also keeps 0.0 and
    // -0.0 apart, which compare equal as floats.
    return std::bit_cast<uint32_t>(static_cast<float>(nlohmann::json::parse(number).get<double>()));
}

// Some entries sit on a boundary. 9007199254740993 is 2^53 + 1, which a double cannot hold, so it
// rounds to 2^53. 18446744073709551615 is the largest unsigned 64-bit integer and the next entry
// is one more, so it no longer fits an integer type. 7.006e-46 is just under half the smallest
// positive float, about 1.4013e-45, and so becomes zero.
TEST(ValidModelReading, NumbersAreTheValuesTheDocumentReadingGives) {
    // Every form of a JSON number, rounding edges and integers beyond a double's precision; the
    // one-pass reading must give the same float, bit for bit.
    const char* numbers[] = {
        "0",
        "-0",
        "-0.0",
        "0.0",
        "7",
        "-12",
        "0.272",
        "-0.545",
        "0.1",
        "0.30000000000000004",
        "1e2",
        "1E2",
        "1e+2",
        "2.5E-3",
        "-1.5e-3",
        "123456789012345678901234567890",
        "9007199254740993",
        "-9223372036854775808",
        "18446744073709551615",
        "18446744073709551616",
        "3.4028234663852886e38",
        "1.17549435e-38",
        "1.401298464324817e-45",
        "7.006e-46",
        "1e-320",
        "0.000001",
        "100000000000000000000000000000000000000",
    };
    for (const char* number : numbers) {
        SCOPED_TRACE(number);
        const std::string n = number;
        ModelPart model;
        ASSERT_TRUE(ReadValidModel(
            R"({"name": "r", "position": [)" + n + ", " + n + ", " + n + "]}", model));
        // The same number stands first and last in the array, so it is read once with a comma
        // after it and once with the closing bracket.
        EXPECT_EQ(std::bit_cast<uint32_t>(model.position.x), DocumentBits(n));
        EXPECT_EQ(std::bit_cast<uint32_t>(model.position.z), DocumentBits(n));
    }
    // Whole-number zero is plain zero even with a minus, as an integer; -0.0 keeps its sign.
    ModelPart model;
    ASSERT_TRUE(ReadValidModel(R"({"name": "r", "position": [-0, -0.0, 0]})", model));
    // The sign bit is read because an equality check would accept either zero.
    EXPECT_FALSE(std::signbit(model.position.x));
    EXPECT_TRUE(std::signbit(model.position.y));
}

TEST(ValidModelReading, StringsAreUnescapedAsTheDocumentReadingDoes) {
    const char* names[] = {
        R"("plain")",     R"("a\"b")",       R"("back\\slash")",          R"("\/slash")",
        R"("tab\there")", R"("\b\f\n\r\t")", R"("NonEatable \"crumb\"")", R"("\\")",
    };
    // Each entry is a complete JSON string, quotes and escapes included, so it can be pasted into
    // the model text and also parsed alone by the library for the expected value.
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ModelPart model;
        // The string is used as a name and as a texture, so both places must unescape it alike.
        ASSERT_TRUE(ReadValidModel(std::string(R"({"name": )") + name +
                                       R"(, "shape": "box", "materials": [{"texture": )" + name +
                                       "}]}",
                                   model));
        const std::string expected = nlohmann::json::parse(name).get<std::string>();
        EXPECT_EQ(model.name, expected);
        ASSERT_EQ(model.materials.size(), 1u);
        EXPECT_EQ(model.materials[0].mainTexture, expected);
    }
}

TEST(ValidModelReading, RefusesEveryTextThatIsNotJson) {
    // Each would be a valid model if it were JSON; the document reading refuses every one, so
    // the loader names what is wrong with it.
    const char* broken[] = {
        R"({"name": "r", "position": [01, 0, 0]})",
        R"({"name": "r", "position": [1., 0, 0]})",
        R"({"name": "r", "position": [.5, 0, 0]})",
        R"({"name": "r", "position": [+1, 0, 0]})",
        R"({"name": "r", "position": [1e, 0, 0]})",
        R"({"name": "r", "position": [1e+, 0, 0]})",
        R"({"name": "r", "position": [-, 0, 0]})",
        R"({"name": "r", "position": [0x10, 0, 0]})",
        R"({"name": "r", "position": [NaN, 0, 0]})",
        R"({"name": "r", "position": [Infinity, 0, 0]})",
        R"({"name": "r", "position": [1.2.3, 0, 0]})",
        R"({"name": "r", "position": [1 2, 0, 0]})",
        R"({"name": "r", "position": [1, 0, 0,]})",
        R"({"name": "r",})",
        R"({"name": "r" "shape": "box"})",
        R"({"name" "r"})",
        R"({name: "r"})",
        R"({'name': 'r'})",
        R"({"name": "r"} x)",
        R"({"name": "r", "active": tru})",
        R"({"name": "r", "active": truex})",
        R"({"name": "r" /* a comment */})",
        R"({"name": "r\q"})",
        R"({"name": "r)",
        "{\"name\": \"tab\there\"}",
        "\v{\"name\": \"r\"}",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        // Checks the table itself: an entry the library accepts would be sound JSON, and its
        // refusal below would then prove nothing about syntax.
        ASSERT_FALSE(nlohmann::json::accept(text)) << "the table holds only broken JSON";
        ModelPart model;
        // Only the return value is checked; what a refused read leaves in the model is not pinned
        // down, so callers should not use it.
        EXPECT_FALSE(ReadValidModel(text, model));
    }
    // A control character inside a string.
    const std::string withControl = std::string(R"({"name": "a)") + '\x01' + R"("})";
    ASSERT_FALSE(nlohmann::json::accept(withControl));
    ModelPart model;
    EXPECT_FALSE(ReadValidModel(withControl, model));
}

// The numeric entries mark several limits. 1e39 is valid JSON but beyond the largest float, about
// 3.4e38. A scale of 3e38 would fit a float and is still refused, so scale has a tighter bound
// than the type; 1000 is accepted in the field test above. A colour component of 2 and a negative
// size are refused too. Size and materials are errors on a part without a shape, and unknown field
// names are refused rather than skipped.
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
        // Builds a chain of parts with the given number of levels below the root. One level gives
        // {"name": "p", "children": [{"name": "p"}]}. The first loop opens the levels and the
        // second closes them, so both must run equally often for the text to stay valid JSON.
        std::string deep = R"({"name": "p")";
        for (int i = 0; i < levels; ++i)
            deep += R"(, "children": [{"name": "p")";
        for (int i = 0; i < levels; ++i)
            deep += "}]";
        return deep + "}";
    };
    ModelPart model;
    // The root is not counted as a level, so the deepest accepted chain has kModelMaxDepth + 1
    // parts.
    EXPECT_TRUE(ReadValidModel(nested(kModelMaxDepth), model));
    EXPECT_FALSE(ReadValidModel(nested(kModelMaxDepth + 1), model));
}

}  // namespace
}  // namespace ac
