/*
 * Appends each requested sound and link to in-memory lists, stamping sounds with the running
 * engine's frame count.
 */
#include "platform/headless/HeadlessBackend.h"

#include "platform/Audio.h"
#include "platform/Engine.h"

namespace ac {

void HeadlessBackend::PlaySound(const AudioClip& clip, float volume) {
    int64_t frame = Engine::HasCurrent() ? Engine::Current().clock().frameCount : -1;
    sounds_.push_back(PlayedSound{clip.name, volume, frame});
}

bool HeadlessBackend::OpenURL(std::string_view url) {
    urls_.emplace_back(url);
    return true;
}

int HeadlessBackend::playCount(std::string_view clipName) const {
    int n = 0;
    for (const auto& s : sounds_)
        n += s.clip == clipName ? 1 : 0;
    return n;
}

// Empties the two lists only; reachability, screen size, frame rate and the awake flag keep their
// values.
void HeadlessBackend::ClearRecords() {
    sounds_.clear();
    urls_.clear();
}

}  // namespace ac
