#pragma once

#include <string>
#include <utility>

#include "platform/Animator.h"

namespace ac::testing {

// A state of `length` seconds whose clip bears its name and has no tracks.
inline AnimatorState MakeState(std::string name, float length, bool loop = false,
                               std::string exitTo = {}, float speed = 1.f) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip.name = s.name;
    s.clip.length = length;
    s.clip.loop = loop;
    s.speed = speed;
    s.exitTo = std::move(exitTo);
    return s;
}

}  // namespace ac::testing
