#include "platform/sdl/HiddenBoxFaces.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ac {

namespace {

// Relative slack for points that meet: the food's parts are placed to a thousandth.
constexpr float kSlack = 1e-3f;

}  // namespace

void HiddenBoxFaces::Coordinates::Fill(const std::vector<Entry>& entries) {
    x.clear();
    y.clear();
    z.clear();
    reach.clear();
    radius.clear();
    for (const Entry& e : entries) {
        x.push_back(e.centre.x);
        y.push_back(e.centre.y);
        z.push_back(e.centre.z);
        reach.push_back(e.reach);
        radius.push_back(e.radius);
    }
}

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
    reaches_.clear();
    for (const Entry& e : entries_) {
        widest = std::max(widest, e.reach);
        reaches_.push_back(e.reach);
    }
    // A pair is tried when the later box along x lies within the earlier one's window (reaching
    // as far as the widest box could) and near enough for the two boxes' own reaches. A few wide
    // blocks stand among many small boxes (feelers, crumbs, a food's small voxels), so the windows
    // that the widest sets take in most of the field: the narrow boxes' pairs are looked for in
    // windows sized by the widest narrow box, and each wide box's pairs with the boxes before it
    // on their own. The pairs tried are the same; each window only reaches further than the
    // pairs' test by a margin far above the rounding of its sums.
    float narrowest = widest;
    if (reaches_.size() >= 8) {
        const auto at = reaches_.begin() + static_cast<std::ptrdiff_t>(reaches_.size() * 9 / 10);
        std::nth_element(reaches_.begin(), at, reaches_.end());
        narrowest = std::min(widest, 2.f * *at);
    }
    constexpr float kGrow = 1.f + 2.f * kMaxSeam;
    auto margin = [](float x, float span) { return 1e-3f * (1.f + std::abs(x) + span); };
    auto pair = [this](const Entry& a, const Entry& b) {
        if (b.centre.x - a.centre.x > (a.reach + b.reach) * kGrow + kSlack)
            return;
        const float near = (a.radius + b.radius) * kGrow + kSlack;
        if ((b.centre - a.centre).sqrMagnitude() > near * near || !SameOrientation(a, b))
            return;
        Try(a, b);
        Try(b, a);
    };
    const size_t n = entries_.size();
#if defined(__SSE2__)
    // The window's boxes four at a time: the pair's two distance tests and the window's own, each
    // sum and product the one `pair` makes (the build fuses no multiply and add), so that only
    // the pairs `pair` goes on with are handed to it (it tests them again, to the same result).
    near_.Fill(entries_);
#endif
    for (size_t i = 0; i < n; ++i) {
        const Entry& a = entries_[i];
        const float limit = a.centre.x + (a.reach + widest) * kGrow + kSlack;
        const float span = (a.reach + narrowest) * kGrow + kSlack;
        const float end = std::min(limit, a.centre.x + span + margin(a.centre.x, span));
        size_t j = i + 1;
#if defined(__SSE2__)
        bool past = false;
        const __m128 ax = _mm_set1_ps(a.centre.x), ay = _mm_set1_ps(a.centre.y),
                     az = _mm_set1_ps(a.centre.z), ar = _mm_set1_ps(a.reach),
                     aRadius = _mm_set1_ps(a.radius), grow = _mm_set1_ps(kGrow),
                     slack = _mm_set1_ps(kSlack), last = _mm_set1_ps(end),
                     narrow = _mm_set1_ps(narrowest);
        for (; j + 4 <= n; j += 4) {
            const __m128 bx = _mm_loadu_ps(&near_.x[j]), by = _mm_loadu_ps(&near_.y[j]),
                         bz = _mm_loadu_ps(&near_.z[j]), br = _mm_loadu_ps(&near_.reach[j]),
                         bRadius = _mm_loadu_ps(&near_.radius[j]);
            const int inside = _mm_movemask_ps(_mm_cmple_ps(bx, last));
            const __m128 dx = _mm_sub_ps(bx, ax), dy = _mm_sub_ps(by, ay), dz = _mm_sub_ps(bz, az);
            const __m128 apart =
                _mm_cmpgt_ps(dx, _mm_add_ps(_mm_mul_ps(_mm_add_ps(ar, br), grow), slack));
            const __m128 nearest =
                _mm_add_ps(_mm_mul_ps(_mm_add_ps(aRadius, bRadius), grow), slack);
            const __m128 distance =
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
            const __m128 far = _mm_cmpgt_ps(distance, _mm_mul_ps(nearest, nearest));
            int tried =
                _mm_movemask_ps(_mm_andnot_ps(_mm_or_ps(apart, far), _mm_cmple_ps(br, narrow)));
            if (inside != 0xF) {
                // The window ends at the first box past it.
                const int first = __builtin_ctz(~inside & 0xF);
                tried &= (1 << first) - 1;
                past = true;
            }
            for (; tried; tried &= tried - 1)
                pair(a, entries_[j + static_cast<size_t>(__builtin_ctz(tried))]);
            if (past)
                break;
        }
        if (past)
            continue;
#endif
        for (; j < n && entries_[j].centre.x <= end; ++j) {
            if (entries_[j].reach <= narrowest)
                pair(a, entries_[j]);
        }
    }
    if (narrowest >= widest)
        return;
    for (size_t j = 0; j < n; ++j) {
        const Entry& b = entries_[j];
        if (b.reach <= narrowest)
            continue;
        const float span = (b.reach + widest) * kGrow + kSlack;
        const float start = b.centre.x - span - margin(b.centre.x, span);
        for (size_t i = j; i-- > 0 && entries_[i].centre.x >= start;) {
            const Entry& a = entries_[i];
            if (b.centre.x <= a.centre.x + (a.reach + widest) * kGrow + kSlack)
                pair(a, b);
        }
    }
}

}  // namespace ac
