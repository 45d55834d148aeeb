#include "platform/ModelPart.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace ac {

namespace {

// Follows the scanner's events with a stack of what is open. Every handler returns false at the
// first thing the slow reader would refuse (or that it would read differently, such as a field
// given twice), which stops the scan.
class ValidModelReader {
public:
    explicit ValidModelReader(ModelPart& root) : root_(root) {}

    bool done() const { return done_; }

    bool boolean(bool value) {
        if (!InPart() || pending_ != Field::Active)
            return false;
        Top().part->active = value;
        return true;
    }

    bool number(double value) { return Number(value); }

    bool string(std::string_view value) {
        if (InPart()) {
            ModelPart& p = *Top().part;
            if (pending_ == Field::Name) {
                if (value.empty())
                    return false;
                p.name.assign(value);
                hasName_.back() = true;
                return true;
            }
            if (pending_ == Field::Shape) {
                if (value == "box")
                    p.shape = MeshShape::Box;
                else if (value == "sphere")
                    p.shape = MeshShape::Sphere;
                else if (value == "cylinder")
                    p.shape = MeshShape::Cylinder;
                else if (value == "cone")
                    p.shape = MeshShape::Cone;
                else
                    return false;
                p.hasShape = true;
                return true;
            }
            return false;
        }
        if (InMaterial()) {
            Material& m = *Top().material;
            if (pending_ == Field::Color) {
                if ((value.size() != 7 && value.size() != 9) || value[0] != '#')
                    return false;
                const std::optional<Color> c = Color::FromHex(value);
                if (!c)
                    return false;
                m.color = *c;
                return true;
            }
            if (pending_ == Field::Texture && !value.empty()) {
                m.mainTexture.assign(value);
                return true;
            }
        }
        return false;
    }

    bool start_object() {
        if (stack_.empty()) {
            if (done_)
                return false;
            return OpenPart(root_, 0);
        }
        Open& top = Top();
        if (top.kind == Kind::Children) {
            const int depth = top.depth + 1;
            ModelPart& parent = *top.part;
            parent.children.emplace_back();
            return OpenPart(parent.children.back(), depth);
        }
        if (top.kind == Kind::Materials) {
            ModelPart& p = *top.part;
            p.materials.emplace_back();
            stack_.push_back({Kind::Material, &p, &p.materials.back()});
            seen_.push_back(0);
            return true;
        }
        return false;
    }

    bool key(std::string_view name) {
        Field f = Field::None;
        if (InPart()) {
            if (name == "name")
                f = Field::Name;
            else if (name == "position")
                f = Field::Position;
            else if (name == "rotation")
                f = Field::Rotation;
            else if (name == "scale")
                f = Field::Scale;
            else if (name == "shape")
                f = Field::Shape;
            else if (name == "size")
                f = Field::Size;
            else if (name == "materials")
                f = Field::Materials;
            else if (name == "active")
                f = Field::Active;
            else if (name == "children")
                f = Field::Children;
        } else if (InMaterial()) {
            if (name == "color")
                f = Field::Color;
            else if (name == "texture")
                f = Field::Texture;
        }
        if (f == Field::None)
            return false;
        const auto bit = uint32_t{1} << static_cast<int>(f);
        if (seen_.back() & bit)
            return false;
        seen_.back() |= bit;
        pending_ = f;
        return true;
    }

    bool end_object() {
        if (InMaterial()) {
            Close();
            return true;
        }
        if (!InPart() || !hasName_.back())
            return false;
        ModelPart& p = *Top().part;
        const uint32_t seen = seen_.back();
        const bool sizeOrMaterials = (seen & (uint32_t{1} << static_cast<int>(Field::Size))) ||
                                     (seen & (uint32_t{1} << static_cast<int>(Field::Materials)));
        if (!p.hasShape && sizeOrMaterials)
            return false;
        if (p.hasShape && p.materials.empty())
            p.materials.push_back(Material{});
        hasName_.pop_back();
        Close();
        if (stack_.empty())
            done_ = true;
        return true;
    }

    bool start_array() {
        if (InPart()) {
            ModelPart& p = *Top().part;
            switch (pending_) {
                case Field::Position:
                case Field::Rotation:
                case Field::Scale:
                case Field::Size:
                    return OpenNumbers(p, nullptr);
                case Field::Materials:
                    stack_.push_back({Kind::Materials, &p});
                    return true;
                case Field::Children: {
                    Open children{Kind::Children, &p};
                    children.depth = Top().depth;
                    stack_.push_back(children);
                    return true;
                }
                default:
                    return false;
            }
        }
        if (InMaterial() && pending_ == Field::Color)
            return OpenNumbers(*Top().part, Top().material);
        return false;
    }

    bool end_array() {
        if (stack_.empty())
            return false;
        Open& top = Top();
        switch (top.kind) {
            case Kind::Numbers:
                if (!StoreNumbers(top))
                    return false;
                break;
            case Kind::Materials:
                if (top.part->materials.empty())
                    return false;
                break;
            case Kind::Children:
                break;
            default:
                return false;
        }
        stack_.pop_back();
        return true;
    }

private:
    enum class Kind { Part, Children, Materials, Material, Numbers };
    enum class Field {
        None,
        Name,
        Position,
        Rotation,
        Scale,
        Shape,
        Size,
        Materials,
        Active,
        Children,
        Color,
        Texture
    };
    struct Open {
        Kind kind;
        ModelPart* part = nullptr;
        Material* material = nullptr;  // a material, or the one whose colour an array gives
        Field field = Field::None;     // what an array of numbers gives
        int count = 0;
        int depth = 0;  // of the part, or of the part whose children these are
    };

    Open& Top() { return stack_.back(); }
    bool InPart() const { return !stack_.empty() && stack_.back().kind == Kind::Part; }
    bool InMaterial() const { return !stack_.empty() && stack_.back().kind == Kind::Material; }

    bool OpenPart(ModelPart& part, int depth) {
        if (depth > kModelMaxDepth)
            return false;
        Open open{Kind::Part, &part};
        open.depth = depth;
        stack_.push_back(open);
        seen_.push_back(0);
        hasName_.push_back(false);
        pending_ = Field::None;
        return true;
    }

    // An array of numbers for the pending field: arrays hold no arrays, so one buffer serves.
    bool OpenNumbers(ModelPart& part, Material* material) {
        Open open{Kind::Numbers, &part, material};
        open.field = pending_;
        stack_.push_back(open);
        numbers_[0] = numbers_[1] = numbers_[2] = numbers_[3] = 1.f;
        return true;
    }

    // Closes an object (a part or a material); the field it was the value of is read.
    void Close() {
        stack_.pop_back();
        seen_.pop_back();
        pending_ = Field::None;
    }

    bool Number(double d) {
        if (stack_.empty() || Top().kind != Kind::Numbers)
            return false;
        Open& top = Top();
        if (top.count >= (top.field == Field::Color ? 4 : 3))
            return false;
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return false;
        const auto f = static_cast<float>(d);
        if (top.field == Field::Color && (f < 0.f || f > 1.f))
            return false;
        numbers_[top.count++] = f;
        return true;
    }

    bool StoreNumbers(const Open& top) {
        const Vec3 v{numbers_[0], numbers_[1], numbers_[2]};
        if (top.field == Field::Color) {
            if (top.count != 3 && top.count != 4)
                return false;
            top.material->color = {numbers_[0], numbers_[1], numbers_[2], numbers_[3]};
            return true;
        }
        if (top.count != 3)
            return false;
        ModelPart& p = *top.part;
        switch (top.field) {
            case Field::Position:
                p.position = v;
                return true;
            case Field::Rotation:
                p.rotation = v;
                return true;
            case Field::Scale:
                for (float c : {v.x, v.y, v.z}) {
                    if (std::fabs(c) > kModelMaxScale)
                        return false;
                }
                p.scale = v;
                return true;
            case Field::Size:
                if (v.x < 0.f || v.y < 0.f || v.z < 0.f)
                    return false;
                p.size = v;
                return true;
            default:
                return false;
        }
    }

    ModelPart& root_;
    std::vector<Open> stack_;
    std::vector<uint32_t> seen_;  // the fields met so far in each open object
    std::vector<bool> hasName_;   // per open part
    Field pending_ = Field::None;
    float numbers_[4] = {1.f, 1.f, 1.f, 1.f};
    bool done_ = false;
};

// A strict JSON scanner for what model files hold, feeding the reader above. It accepts only
// well-formed JSON and refuses some of that too: any byte outside ASCII (which the document reader
// checks as UTF-8), a \u escape and a number longer than any a model needs, all of which the
// loader then reads the slow way. What it accepts it reads as the document reader does: the same
// events in the same order, strings unescaped the same way, numbers read by strtod as the
// library reads them (a whole number the library keeps as an integer converts to that same
// double; "-0", an integer, is plain 0).
class ModelScanner {
public:
    ModelScanner(std::string_view text, ValidModelReader& reader)
        : at_(text.data()), end_(text.data() + text.size()), reader_(reader) {
        const std::lconv* locale = std::localeconv();
        decimalPoint_ = locale->decimal_point == nullptr ? '.' : *locale->decimal_point;
    }

    bool Run() {
        SkipSpace();
        if (!Value(0))
            return false;
        SkipSpace();
        return at_ == end_;
    }

private:
    // Nothing a valid model holds nests this deep: a part's level takes an object and an array.
    static constexpr int kMaxNesting = 2 * kModelMaxDepth + 8;

    void SkipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t'))
            ++at_;
    }

    bool Next(char c) {
        SkipSpace();
        if (at_ == end_ || *at_ != c)
            return false;
        ++at_;
        return true;
    }

    bool Value(int nesting) {
        if (at_ == end_)
            return false;
        switch (*at_) {
            case '{':
                return Object(nesting + 1);
            case '[':
                return Array(nesting + 1);
            case '"': {
                std::string_view text;
                return String(text) && reader_.string(text);
            }
            case 't':
                return Literal("true") && reader_.boolean(true);
            case 'f':
                return Literal("false") && reader_.boolean(false);
            default:
                // null is never a valid field's value.
                return Number();
        }
    }

    bool Object(int nesting) {
        ++at_;
        if (nesting > kMaxNesting || !reader_.start_object())
            return false;
        return Items(
            '}',
            [&] {
                std::string_view name;
                if (at_ == end_ || *at_ != '"' || !String(name) || !reader_.key(name))
                    return false;
                if (!Next(':'))
                    return false;
                SkipSpace();
                return Value(nesting);
            },
            [&] { return reader_.end_object(); });
    }

    bool Array(int nesting) {
        ++at_;
        if (nesting > kMaxNesting || !reader_.start_array())
            return false;
        return Items(
            ']', [&] { return Value(nesting); }, [&] { return reader_.end_array(); });
    }

    // The items of an object or array after its opening bracket: none, or items separated by
    // commas, up to `close`.
    template <class Item, class End>
    bool Items(char close, Item item, End end) {
        SkipSpace();
        if (at_ != end_ && *at_ == close) {
            ++at_;
            return end();
        }
        for (;;) {
            SkipSpace();
            if (!item())
                return false;
            SkipSpace();
            if (at_ == end_)
                return false;
            const char c = *at_++;
            if (c == close)
                return end();
            if (c != ',')
                return false;
        }
    }

    bool Literal(std::string_view word) {
        if (static_cast<size_t>(end_ - at_) < word.size() ||
            std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    // A string at the opening quote: a view of the text itself when it holds no escape, else of
    // its unescaped copy (valid until the next string is read).
    bool String(std::string_view& out) {
        ++at_;
        const char* first = at_;
        while (at_ != end_ && Plain(*at_))
            ++at_;
        if (at_ != end_ && *at_ == '"') {
            out = std::string_view(first, static_cast<size_t>(at_ - first));
            ++at_;
            return true;
        }
        text_.assign(first, at_);
        for (;;) {
            if (at_ == end_)
                return false;
            const char c = *at_++;
            if (c == '"') {
                out = text_;
                return true;
            }
            if (c != '\\' || at_ == end_)
                return false;  // a control character or a byte beyond ASCII
            switch (*at_++) {
                case '"':
                    text_ += '"';
                    break;
                case '\\':
                    text_ += '\\';
                    break;
                case '/':
                    text_ += '/';
                    break;
                case 'b':
                    text_ += '\b';
                    break;
                case 'f':
                    text_ += '\f';
                    break;
                case 'n':
                    text_ += '\n';
                    break;
                case 'r':
                    text_ += '\r';
                    break;
                case 't':
                    text_ += '\t';
                    break;
                default:
                    return false;  // \u, or no escape at all
            }
            const char* run = at_;
            while (at_ != end_ && Plain(*at_))
                ++at_;
            text_.append(run, at_);
        }
    }

    static bool Plain(char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    bool Digits() {
        if (at_ == end_ || !Digit(*at_))
            return false;
        while (at_ != end_ && Digit(*at_))
            ++at_;
        return true;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool Number() {
        const char* first = at_;
        const bool negative = at_ != end_ && *at_ == '-';
        if (negative)
            ++at_;
        if (at_ == end_ || !Digit(*at_))
            return false;
        if (*at_ == '0')
            ++at_;
        else
            Digits();
        bool whole = true;
        if (at_ != end_ && *at_ == '.') {
            ++at_;
            if (!Digits())
                return false;
            whole = false;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-'))
                ++at_;
            if (!Digits())
                return false;
            whole = false;
        }
        double value = 0.0;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
        // The nearest double, as strtod gives it, at a fraction of the cost; out of range (where
        // strtod gives an infinity or a tiny value) it is left to strtod.
        if (const auto [ptr, ec] = std::from_chars(first, at_, value);
            ec != std::errc::result_out_of_range) {
            if (ec != std::errc{} || ptr != at_)
                return false;
        } else if (!ReadWithStrtod(first, value)) {
            return false;
        }
#else
        if (!ReadWithStrtod(first, value))
            return false;
#endif
        if (whole && negative && value == 0.0)
            value = 0.0;
        return reader_.number(value);
    }

    // Read as the JSON library reads a number: strtod on it, its '.' written as the locale's
    // decimal point.
    bool ReadWithStrtod(const char* first, double& value) const {
        char number[64];
        const auto length = static_cast<size_t>(at_ - first);
        if (length >= sizeof number)
            return false;
        std::memcpy(number, first, length);
        number[length] = '\0';
        if (decimalPoint_ != '.')
            std::replace(number, number + length, '.', decimalPoint_);
        char* end = nullptr;
        value = std::strtod(number, &end);
        return end == number + length;
    }

    const char* at_;
    const char* end_;
    ValidModelReader& reader_;
    std::string text_;  // the last string that held an escape, unescaped
    char decimalPoint_ = '.';
};

}  // namespace

bool ReadValidModel(std::string_view text, ModelPart& out) {
    out = ModelPart{};
    ValidModelReader reader(out);
    return ModelScanner(text, reader).Run() && reader.done();
}

}  // namespace ac
