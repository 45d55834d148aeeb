#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sdl/GeometryBatch.h"

namespace ac {

// The picture of the field's ground layer (the backdrop and everything lying flat on the ground),
// kept in a texture: it stays the same from frame to frame, so FieldRenderer hands it the ground
// shapes of each frame, in painting order, and it draws them again only when they differ from the
// kept ones (the world or the view changed); otherwise one copy of the texture shows them. When
// only the later shapes change from frame to frame (the ants' shadows moving over the ground),
// the texture keeps the ones before them and the changing ones are drawn over its copy.
class GroundCache {
public:
    struct Shape {
        SDL_Color color{};
        uint8_t count = 0;
        GeometryBatch::Point points[5];
        bool operator==(const Shape& o) const;
    };

    GroundCache();
    ~GroundCache();
    GroundCache(const GroundCache&) = delete;
    GroundCache& operator=(const GroundCache&) = delete;

    // Shows the backdrop over `viewport` and the shapes over it, in order. The batch must be
    // empty; it is empty again afterwards. `sameShapes` tells that the shapes are those of the
    // last call, so that they need no comparing with the kept ones. With a pixel region set on the
    // batch, the picture on the screen changes within it alone.
    void Draw(SDL_Renderer* target, const SDL_Rect& viewport, SDL_Color backdrop,
              const std::vector<Shape>& shapes, GeometryBatch& batch, bool sameShapes = false);
    // The kept picture is drawn again next time (a lost device, a test that changes the look).
    void Forget();
    // Times the shapes were drawn rather than copied, since the start.
    uint64_t redraws() const { return redraws_; }

private:
    bool SameSetting(SDL_Renderer* target, const SDL_Rect& viewport, SDL_Color backdrop) const;
    static void Paint(SDL_Renderer* target, const SDL_Rect& viewport, SDL_Color backdrop,
                      const Shape* shapes, size_t count, GeometryBatch& batch);
    void Remember(const std::vector<Shape>& shapes, bool sameShapes);
    static int OnEvent(void* self, SDL_Event* event);

    SDL_Renderer* owner_ = nullptr;  // the renderer the texture belongs to
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    bool valid_ = false;
    SDL_Rect viewport_{};
    SDL_Color backdrop_{};
    std::vector<Shape> shapes_;  // the shapes the picture holds, the first of the last call's
    std::vector<Shape> last_;    // the last call's shapes
    bool called_ = false;
    uint64_t redraws_ = 0;
};

}  // namespace ac
