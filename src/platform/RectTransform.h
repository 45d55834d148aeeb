#pragma once

#include "platform/Component.h"

namespace ac {

struct Vec2 {
    float x = 0.f, y = 0.f;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;  // x, y: lower-left corner
    // Edges count as inside; a rectangle without area (scaled to zero) contains nothing.
    bool Contains(const Vec2& p) const {
        return width > 0.f && height > 0.f && p.x >= x && p.x <= x + width && p.y >= y &&
               p.y <= y + height;
    }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// The interface is laid out on a reference canvas of 1440 x 2560 units, origin at the lower-left
// corner, y up; the window scales it to fit. A rectangle is placed by the offset of its centre
// from the centre of its parent rectangle (the canvas for a top-level element), scaled by its
// object's local scale.
class RectTransform final : public Component {
public:
    static constexpr float kCanvasWidth = 1440.f;
    static constexpr float kCanvasHeight = 2560.f;

    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.f, 100.f};

    // The rectangle on the canvas, following parents that have rectangles.
    Rect canvasRect() const;
};

}  // namespace ac
