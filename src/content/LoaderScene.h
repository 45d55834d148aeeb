#pragma once

namespace ac {

class Engine;
class SceneManager;

// The loader scene (build index 1): the animated "Loading" label, the consent panel (hidden)
// with its text and answer buttons, and the ad layer, whose consent verdict drives the loader
// and which stays for the whole run.
namespace LoaderScene {
// The consent text; its web addresses become links when the panel shows.
extern const char* const kPolicyText;
void Build(Engine& engine);
void Register(SceneManager& scenes);
}  // namespace LoaderScene

// Registers the splash, loader and game scenes under their build indices.
void RegisterAppScenes(SceneManager& scenes);

}  // namespace ac
