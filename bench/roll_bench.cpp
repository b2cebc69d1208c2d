// The paper roll: what writing each finished calculation adds to a key, against the same keys
// without the roll, and the rarer costs: opening the file and counting its lines (done by the
// first append of a run unless Open came first), the rewrite past 12,000 lines, and reading a
// roll of 10,000 entries.
//   build/linux/bench/kalvora-bench --benchmark_filter=Roll
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/calc.h"
#include "core/roll.h"

namespace kalvora {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed afterwards.
class benchFolder {
  public:
    benchFolder() {
        std::random_device device;
        path_ = fs::temp_directory_path() / ("kalvora-bench-" + std::to_string(device()));
        fs::create_directories(path_);
    }
    ~benchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string roll() const { return (path_ / kRollFileName).u8string(); }

  private:
    fs::path path_;
};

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
    std::ofstream(fs::u8path(path), std::ios::binary | std::ios::trunc) << text;
}

double minimum(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}
double maximum(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

// Repeated runs, reported as median (with mean and spread) plus min and max.
void repeated(benchmark::internal::Benchmark* b) {
    b->Repetitions(9)
        ->DisplayAggregatesOnly(true)
        ->ComputeStatistics("min", minimum)
        ->ComputeStatistics("max", maximum)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
}

const char* const kCalculation[] = {"1", "2", "+", "7", "="};

// The anchor: the keys of one calculation as the shell runs them, each pressed and displayed,
// the finished calculation taken and dropped.
void BM_RollAnchorKeys(benchmark::State& state) {
    Calc calc;
    for (auto _ : state) {
        for (const char* key : kCalculation) {
            calc.Press(key);
            benchmark::DoNotOptimize(calc.Display());
            benchmark::DoNotOptimize(calc.TakeFinished());
        }
    }
}
BENCHMARK(BM_RollAnchorKeys)->Apply(repeated);

// The same keys with the finished calculation appended to a roll file (one append on "=").
// The file is put back to 1,000 lines, untimed, before it reaches the rewrite.
void BM_RollKeysWithAppend(benchmark::State& state) {
    benchFolder folder;
    writeRoll(folder.roll(), 1000);
    RollFile roll(folder.roll());
    roll.Append(typical(0));  // the run's first append counts the lines; measured on its own
    Calc calc;
    int appended = 0;
    for (auto _ : state) {
        for (const char* key : kCalculation) {
            calc.Press(key);
            benchmark::DoNotOptimize(calc.Display());
            if (std::optional<Finished> f = calc.TakeFinished())
                roll.Append(rollEntry(*f, RollTime{2026, 12, 19, 14, 3, appended % 60}));
        }
        if (++appended == 10000) {
            state.PauseTiming();
            writeRoll(folder.roll(), 1000);
            roll = RollFile(folder.roll());
            roll.Append(typical(0));
            appended = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RollKeysWithAppend)->Apply(repeated);

// The first append of a run to a file of 11,000 lines: it reads the file once to count them.
void BM_RollFirstAppendOfARun(benchmark::State& state) {
    benchFolder folder;
    writeRoll(folder.roll(), 11000);
    int appended = 0;
    for (auto _ : state) {
        RollFile roll(folder.roll());
        benchmark::DoNotOptimize(roll.Append(typical(appended)));
        if (++appended == 500) {
            state.PauseTiming();
            writeRoll(folder.roll(), 11000);
            appended = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RollFirstAppendOfARun)->Apply(repeated);

// Opening the roll of 11,000 lines and counting them, which a shell does when no key waits.
void BM_RollOpen(benchmark::State& state) {
    benchFolder folder;
    writeRoll(folder.roll(), 11000);
    for (auto _ : state) {
        RollFile roll(folder.roll());
        benchmark::DoNotOptimize(roll.Open());
    }
}
BENCHMARK(BM_RollOpen)->Apply(repeated);

// The append that takes the file past 12,000 lines and rewrites it with the last 10,000.
void BM_RollAppendThatRewrites(benchmark::State& state) {
    benchFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        writeRoll(folder.roll(), 12000);
        RollFile roll(folder.roll());
        roll.Read();
        state.ResumeTiming();
        benchmark::DoNotOptimize(roll.Append(typical(12000)));
    }
}
BENCHMARK(BM_RollAppendThatRewrites)->Apply(repeated);

// Reading a roll of 10,000 entries from the file (what opening the roll window starts with).
void BM_RollRead10000(benchmark::State& state) {
    benchFolder folder;
    writeRoll(folder.roll(), 10000);
    RollFile roll(folder.roll());
    for (auto _ : state)
        benchmark::DoNotOptimize(roll.Read());
}
BENCHMARK(BM_RollRead10000)->Apply(repeated);

}  // namespace
}  // namespace kalvora
