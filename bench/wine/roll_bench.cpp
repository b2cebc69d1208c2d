// The paper roll's file costs as the Windows build pays them (under Wine here): what appending a
// finished calculation adds to its keys, against the same keys without the roll, the first append
// of a run with and without Open before it, Open itself, the rewrite past 12,000 lines and
// reading 10,000 entries. Not a test; run by hand:
//   scripts/wine-run build/windows/bench/wine/roll_bench.exe [SAMPLES]
// Each figure is the median of SAMPLES samples (default 9) with their min and max.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/calc.h"
#include "core/roll.h"

namespace {

using namespace kalvora;
namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

// The time of day is derived from n as seconds since midnight, so n = 3725 gives 01:02:05; it
// wraps after 86,400 entries while the date stays the same.
RollEntry typical(int n) {
    RollEntry e;
    e.When = {2026, 12, 19, n / 3600 % 24, n / 60 % 60, n % 60};
    e.Tape = "1.234,5 + " + std::to_string(n) + " × 1,18 =";
    e.Result = "3.412,34";
    return e;
}

void writeRoll(const std::string& path, int lines) {
    std::string text = kRollBom;
    for (int n = 0; n < lines; ++n)
        text += rollLine(typical(n));
    // The stream is a temporary, closed at the end of this statement, so the whole text is written
    // out before a RollFile looks at the path.
    std::ofstream(fs::u8path(path), std::ios::binary | std::ios::trunc) << text;
}

const char* const kCalculation[] = {"1", "2", "+", "7", "="};

// Microseconds for one pass of `work`, averaged over `passes`, after `prepare` (not timed).
double timed(int passes, const std::function<void()>& prepare, const std::function<void()>& work) {
    // Runs once for all passes, not before each one, so whatever `work` changes piles up from pass
    // to pass.
    prepare();
    auto start = clock_type::now();
    for (int i = 0; i < passes; ++i)
        work();
    std::chrono::duration<double, std::micro> took = clock_type::now() - start;
    return took.count() / passes;
}

struct figure {
    const char* name;
    std::vector<double> samples;
    double median() const {
        // Sorts a copy, which leaves the samples in the order taken. An even count averages the
        // middle two: 1, 2, 5, 9 gives 3.5. There must be at least one sample.
        std::vector<double> s = samples;
        std::sort(s.begin(), s.end());
        return s.size() % 2 ? s[s.size() / 2] : (s[s.size() / 2 - 1] + s[s.size() / 2]) / 2;
    }
};

}  // namespace

int main(int argc, char** argv) {
    // atoi yields 0 for text that is no number; raising it to 1 keeps the sample lists from being
    // empty, which median and the min and max below rely on.
    const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::random_device device;
    const fs::path folder =
        fs::temp_directory_path() / ("kalvora-roll-bench-" + std::to_string(device()));
    fs::create_directories(folder);
    const std::string path = (folder / kRollFileName).u8string();

    Calc calc;
    RollFile roll(path);
    int n = 0;
    // The finished calculation is taken in both modes, so the two runs differ only in building the
    // entry and appending it.
    auto keys = [&](bool append) {
        for (const char* key : kCalculation) {
            calc.Press(key);
            std::string shown = calc.Display();
            std::optional<Finished> f = calc.TakeFinished();
            if (append && f) roll.Append(rollEntry(*f, RollTime{2026, 12, 19, 14, 3, n++ % 60}));
        }
    };
    // Assigning a new RollFile drops what the old object knew about the file just overwritten.
    auto freshRoll = [&](int lines) {
        writeRoll(path, lines);
        roll = RollFile(path);
    };

    figure anchor{"keys of one calculation (anchor)", {}};
    figure withRoll{"the same keys, the result appended", {}};
    figure open{"Open: opening and counting 11,000 lines", {}};
    figure afterOpen{"first append after Open", {}};
    figure first{"first append of a run, no Open", {}};
    figure rewrite{"append that rewrites (12,001 lines)", {}};
    figure read{"reading 10,000 entries", {}};
    for (int s = 0; s < samples; ++s) {
        anchor.samples.push_back(timed(
            1000, [] {}, [&] { keys(false); }));
        withRoll.samples.push_back(timed(
            1000,
            [&] {
                freshRoll(1000);
                // This untimed append does the run's line count. The timed passes then grow the
                // file from 1,001 to 2,001 lines, well short of a rewrite.
                roll.Append(typical(0));
            },
            [&] { keys(true); }));
        open.samples.push_back(timed(
            1, [&] { writeRoll(path, 11000); }, [&] { RollFile(path).Open(); }));
        afterOpen.samples.push_back(timed(
            1,
            [&] {
                writeRoll(path, 11000);
                roll = RollFile(path);
                roll.Open();
            },
            [&] { roll.Append(typical(0)); }));
        // The RollFile is made inside the timed work and never opened beforehand, so the line
        // count falls into this figure, unlike the one above.
        first.samples.push_back(timed(
            1, [&] { writeRoll(path, 11000); }, [&] { RollFile(path).Append(typical(0)); }));
        rewrite.samples.push_back(timed(
            1,
            [&] {
                freshRoll(12000);
                roll.Read();
            },
            [&] { roll.Append(typical(12000)); }));
        read.samples.push_back(timed(
            1, [&] { freshRoll(10000); }, [&] { roll.Read(); }));
    }
    std::error_code ignored;
    // With an error code a failed removal does not throw, so the results are still printed.
    fs::remove_all(folder, ignored);

    const double base = anchor.median();
    std::printf("%-40s %10s %10s %10s %8s\n", "", "median us", "min us", "max us", "ratio");
    for (const figure* f : {&anchor, &withRoll, &open, &afterOpen, &first, &rewrite, &read}) {
        auto [lo, hi] = std::minmax_element(f->samples.begin(), f->samples.end());
        std::printf("%-40s %10.1f %10.1f %10.1f %8.2f\n", f->name, f->median(), *lo, *hi,
                    f->median() / base);
    }
    // Subtracts one median from the other, per calculation: 12.0 and 30.0 would print 18.0.
    std::printf("%-40s %10.1f\n", "added by the append (median difference)",
                withRoll.median() - anchor.median());
    return 0;
}
