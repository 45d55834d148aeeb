// The game played headlessly by an autoplayer: a table of milestones, and on request a CSV of
// the run and a chart of it.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/Converter.h"
#include "platform/DataFolder.h"
#include "platform/MemoryPrefStore.h"
#include "platform/Resources.h"
#include "platform/SaveBackups.h"
#include "platform/SqlitePrefStore.h"
#include "sim/CsvRecorder.h"
#include "sim/MilestoneTable.h"
#include "sim/SaveSnapshot.h"
#include "sim/SimCommandLine.h"
#include "sim/Simulation.h"
#include "sim/SvgPlot.h"

namespace {

using namespace ac;

int Fail(const std::string& line) {
    std::fprintf(stderr, "antcolony-sim: %s\n", line.c_str());
    return 2;
}

// Writes `text` to `path`; false with a line on stderr when that fails.
bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (out)
        return true;
    std::fprintf(stderr, "antcolony-sim: cannot write %s\n", path.c_str());
    return false;
}

// Whether `path` can be written, tried before a long run rather than after it. A file that did
// not exist is not left behind.
bool CanWrite(const std::string& path) {
    const bool existed = std::ifstream(path).good();
    const bool ok = std::ofstream(path, std::ios::binary | std::ios::app).good();
    if (ok && !existed)
        std::remove(path.c_str());
    return ok;
}

void ShowProgress(double fraction) {
    constexpr int kWidth = 40;
    const int filled = static_cast<int>(fraction * kWidth);
    std::string bar(filled, '#');
    bar.resize(kWidth, '.');
    std::fprintf(stderr, "\r[%s] %3d%%", bar.c_str(), static_cast<int>(fraction * 100));
    if (fraction >= 1.0)
        std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<SimCommandLine> parsed = SimCommandLine::Parse(argc, argv, error);
    if (!parsed)
        return Fail(error);
    const SimCommandLine& cl = *parsed;
    if (cl.help) {
        std::fputs(SimCommandLine::Usage(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("antcolony-sim %s\n", ANTCOLONY_VERSION);
        return 0;
    }

    for (const std::optional<std::string>* out : {&cl.csv, &cl.svg, &cl.events}) {
        if (*out && !CanWrite(**out))
            return Fail("cannot write " + **out);
    }

    // A fresh install plays on an empty store in memory; a save is copied into it, or with
    // --in-place played on itself.
    MemoryPrefStore memory;
    std::unique_ptr<SqlitePrefStore> save;
    PrefStore* prefs = &memory;
    if (cl.dataDir && cl.inPlace) {
        const DataFolder folder = DataFolder::OpenOrExit(*cl.dataDir);
        SqlitePrefStore::Options storeOptions;
        storeOptions.backupFolder = folder.path() / SaveBackups::kFolderName;
        save = SqlitePrefStore::OpenOrExit(folder.prefsFile(), storeOptions);
        prefs = save.get();
    } else if (cl.dataDir) {
        if (!SaveSnapshot::Load(*cl.dataDir, memory, error))
            return Fail(error);
    }
    cl.ApplySets(*prefs);

    SimulationOptions options;
    options.hours = cl.hours;
    options.seed = cl.seed;
    options.policy = cl.policy;
    options.prefs = prefs;
    options.awayMinutes = cl.awayMinutes;
    options.sessionMinutes = cl.sessionMinutes;
    if (cl.events)
        options.eventLog = *cl.events;
    // The bar goes to stderr, so it shows while the table on stdout goes to a file.
    const bool terminal = isatty(STDERR_FILENO) == 1;
    std::vector<SimSample> samples;
    std::vector<Milestone> milestones;
    double goldPerMinute = 0.0;
    double goldPerHour = 0.0;
    double stillMinutes = 0.0;
    bool stoodStill = false;
    try {
        Simulation sim(options);
        sim.Run(terminal ? ShowProgress : std::function<void(double)>{});
        samples = sim.samples();
        milestones = sim.milestones();
        goldPerMinute = sim.goldPerMinuteAtEnd();
        goldPerHour = sim.goldPerHour();
        stillMinutes = sim.longestStillMinutes();
        stoodStill = sim.stoodStill();
    } catch (const ResourceError& e) {
        // A missing or broken model file: name it and stop.
        std::fprintf(stderr, "antcolony-sim: %s\n", e.what());
        return 2;
    }
    if (save)
        save->Flush();

    MilestoneTable::Write(std::cout, milestones, goldPerMinute,
                          samples.empty() ? 0.0 : samples.back().minutes);
    std::cout << "gold earned per game hour: " << Converter::NumberTextFormatter(goldPerHour, "F2")
              << '\n';
    if (!samples.empty()) {
        const SimSample& end = samples.back();
        std::cout << "ant eater: " << end.antEaterVisits << " visits, " << end.antsLost
                  << " ants lost, " << end.trapsUsed
                  << " traps used; chests tapped: " << end.chestTaps << "\n";
    }
    std::cout << "longest stretch without work: " << MilestoneTable::FormatGameTime(stillMinutes)
              << (stoodStill ? " - the colony stood still\n" : " - the colony kept working\n");
    std::cout.flush();
    bool written = true;
    if (cl.csv)
        written &= WriteFile(*cl.csv, CsvRecorder::Format(samples));
    if (cl.svg) {
        const std::string title =
            "antcolony-sim: " + std::string(Autoplayer::PolicyName(cl.policy)) + " policy, seed " +
            std::to_string(cl.seed) + ", " +
            (cl.dataDir ? "from the save in " + *cl.dataDir : "fresh install");
        written &= WriteFile(*cl.svg, SvgPlot::Render(samples, title));
    }
    return written ? 0 : 1;
}
