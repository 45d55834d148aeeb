#pragma once

#include <string>

namespace ac {

// The tutorial lesson whose overlay is on the screen ("lesson SPEED", "lesson trap"...), or an
// empty text when none is. The simulator lists each lesson the first time it shows.
std::string LessonOnScreen();

}  // namespace ac
