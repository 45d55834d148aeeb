#include "platform/sdl/HiddenBoxFaces.h"

#include <algorithm>
#include <cmath>

namespace ac {

namespace {

// Relative slack for points that meet: the food's parts are placed to a thousandth.
constexpr float kSlack = 1e-3f;

}  // namespace

bool HiddenBoxFaces::SameOrientation(const Entry& a, const Entry& b) {
    for (int k = 0; k < 3; ++k) {
        if (std::abs(Vec3::Dot(a.dir[k], b.dir[k])) < 1.f - 1e-4f)
            return false;
    }
    return true;
}

// Marks the sides of `a` that `b` covers.
void HiddenBoxFaces::Try(const Entry& a, const Entry& b) {
    const Vec3 d = b.centre - a.centre;
    for (int k = 0; k < 3; ++k) {
        const float along = Vec3::Dot(d, a.dir[k]);
        const float seam = std::abs(along) - a.len[k] - b.len[k];
        const float slack = kSlack * a.len[k];
        if (seam < -slack || seam > kMaxSeam * 2.f * a.len[k])
            continue;
        bool covered = true;
        for (int m = 0; m < 3 && covered; ++m) {
            if (m != k)
                covered = std::abs(Vec3::Dot(d, a.dir[m])) + a.len[m] <= b.len[m] + slack;
        }
        if (covered) {
            uint8_t& mask = masks_[a.index];
            mask = static_cast<uint8_t>(mask | (1u << (2 * k + (along > 0.f ? 1 : 0))));
        }
    }
}

void HiddenBoxFaces::Find(const std::vector<Box>& boxes) {
    masks_.assign(boxes.size(), 0);
    entries_.clear();
    for (uint32_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        Entry e{};
        e.centre = b.centre;
        e.index = i;
        bool solid = true;
        for (int k = 0; k < 3; ++k) {
            e.len[k] = b.half[k].magnitude();
            solid = solid && e.len[k] > 0.f;
            e.dir[k] = solid ? b.half[k] / e.len[k] : Vec3::zero();
            e.reach += std::abs(b.half[k].x);
        }
        e.radius = (b.half[0] + b.half[1] + b.half[2]).magnitude();
        if (solid)
            entries_.push_back(e);
    }
    // Neighbours are near along x: pairs are looked for in a window that slides along x.
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.centre.x < b.centre.x; });
    float widest = 0.f;
    for (const Entry& e : entries_)
        widest = std::max(widest, e.reach);
    constexpr float kGrow = 1.f + 2.f * kMaxSeam;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& a = entries_[i];
        const float limit = a.centre.x + (a.reach + widest) * kGrow + kSlack;
        for (size_t j = i + 1; j < entries_.size() && entries_[j].centre.x <= limit; ++j) {
            const Entry& b = entries_[j];
            if (b.centre.x - a.centre.x > (a.reach + b.reach) * kGrow + kSlack)
                continue;
            const float near = (a.radius + b.radius) * kGrow + kSlack;
            if ((b.centre - a.centre).sqrMagnitude() > near * near || !SameOrientation(a, b))
                continue;
            Try(a, b);
            Try(b, a);
        }
    }
}

}  // namespace ac
