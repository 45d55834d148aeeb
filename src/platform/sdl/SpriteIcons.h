#pragma once

#include <SDL.h>

#include <string_view>

#include "platform/Color.h"
#include "platform/sdl/GeometryBatch.h"

namespace ac {

// The interface's pictures are drawn from a few shapes rather than loaded: a sprite's name picks
// the shape by the word of this list that comes first in it (any letter case; "panel_gold" is a
// panel, "world_button" a globe):
//   "coin", "gold"                      a gold coin (also what <sprite=0> shows in labels)
//   "world", "globe", "earth", "planet" a globe with green land
//   "meadow", "desert", "jungle",       the globes of the five worlds: green meadows and sea,
//   "canyon", "glacier"                 sand dunes, deep forest, red rock, ice
//   "ring"                              a ring
//   "circle", "dot", "round"            a disc
//   "star"                              a five-pointed star
//   "hollow"                            an unlit star: grey, with a dark heart
//   "lock"                              a padlock
//   "chest"                             a treasure chest
//   "trap"                              a spring trap
//   "close"                             a red disc with a white cross
//   "ant"                               an ant seen from above
//   "button"                            a rounded button with a darker lower edge
//   "panel", "frame", "bar", "popup"    a rounded panel
//   "hand", "pointer"                   a hand whose finger points up
// Any other name, and no name, is a plain rectangle. The image's colour tints the picture.
enum class SpriteIcon {
    Plain,
    Coin,
    World,
    Ring,
    Disc,
    Star,
    HollowStar,
    Lock,
    Chest,
    Trap,
    Close,
    Ant,
    Button,
    Panel,
    WorldMeadow,
    WorldDesert,
    WorldJungle,
    WorldCanyon,
    WorldGlacier,
    Hand
};

namespace SpriteIcons {
SpriteIcon FromName(std::string_view sprite);
// Draws the icon into the rectangle (output pixels, y down), tinted by `tint`.
void Draw(SpriteIcon icon, const SDL_FRect& rect, const Color& tint, GeometryBatch& batch);
// A pie of the rectangle from twelve o'clock clockwise, `amount` of the full turn, in one colour:
// how radially filled images show.
void Pie(const SDL_FRect& rect, float amount, SDL_Color color, bool round, GeometryBatch& batch);
// A ring from twelve o'clock clockwise, `amount` of the full turn: radially filled rings.
void RingArc(const SDL_FRect& rect, float amount, SDL_Color color, GeometryBatch& batch);
}  // namespace SpriteIcons

}  // namespace ac
