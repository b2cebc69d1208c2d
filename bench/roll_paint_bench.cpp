// Painting the roll window into the recording surface of the painting tests, scrolled to the
// newest entry, for a roll of 10 entries and one of 10,000: a frame paints the rows in sight
// only, found by halving, so both cost the same. What it measures is painting's own work
// (finding the rows, the texts, measuring and the recording of the calls); the system's drawing
// comes on top of it.
//   build/linux/bench/kalvora-bench --benchmark_filter=RollPaint --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "paint/roll_paint.h"
#include "tests/paint/fake_surface.h"

namespace kalvora {
namespace {

// n entries of the same kind, five a day, every third one negative.
std::vector<RollEntry> rollOf(int n) {
    std::vector<RollEntry> roll;
    for (int i = 0; i < n; ++i) {
        const int day = i / 5;
        roll.push_back({{2000 + day / 336, day / 28 % 12 + 1, day % 28 + 1, 9 + i % 5, i % 60, 0},
                        "1.234,5 + " + std::to_string(i) + " × 1,18 =",
                        i % 3 ? "3.412,34" : "-3.412,34",
                        ""});
    }
    return roll;
}

double minimum(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}
double maximum(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

void BM_RollPaint(benchmark::State& state) {
    const std::vector<RollEntry> roll = rollOf(static_cast<int>(state.range(0)));
    const rollLayout layout = layoutRoll(roll, 96);
    rollView view;
    view.width = 300;
    view.height = 600;
    view.selected = static_cast<int>(roll.size()) - 2;
    scrollToEnd(view, layout);
    recordingSurface out;
    paintCache cache;
    for (auto _ : state) {
        out.calls.clear();
        out.texts.clear();
        paintRoll(roll, layout, view, cache, out);
        benchmark::DoNotOptimize(out.calls.data());
    }
    // The 10 entries with their two headings all fit in the client; 10,000 fill it.
    state.counters["texts"] = static_cast<double>(out.texts.size());
}
// With --benchmark_repetitions, the minimum and maximum besides the median.
BENCHMARK(BM_RollPaint)
    ->Arg(10)
    ->Arg(10000)
    ->ComputeStatistics("min", minimum)
    ->ComputeStatistics("max", maximum)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kalvora
