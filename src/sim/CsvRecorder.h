#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "sim/SimSample.h"

namespace ac {

// Writes samples as CSV with fixed, locale-independent number formats so that the same run
// gives the same bytes on every machine.
class CsvRecorder {
public:
    static void WriteHeader(std::ostream& out);
    static void WriteRow(std::ostream& out, const SimSample& s);
    static std::string Format(const std::vector<SimSample>& samples);
};

}  // namespace ac
