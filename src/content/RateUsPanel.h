#pragma once

namespace ac {

class Engine;
class GameObject;
class RateUs;

// The rating panel on the popup canvas, hidden: a dimmed backdrop, a title and five stars, each
// with its RateUsStar. The RateUs component goes on `host`.
RateUs& BuildRateUsPanel(Engine& engine, GameObject& canvas, GameObject& host);

}  // namespace ac
