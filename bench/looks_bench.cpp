#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/keys.h"
#include "core/sounds.h"
#include "core/themes.h"

namespace kalvora {
namespace {

// Start-up cost of the two key sounds.
void BM_ClickWav(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ClickWav());
}
BENCHMARK(BM_ClickWav);

void BM_EqualsWav(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(EqualsWav());
}
BENCHMARK(BM_EqualsWav);

// Sorting the theme names is the bulk of building the table.
void BM_SortThemeNames(benchmark::State& state) {
    std::vector<std::string> names;
    for (const theme& t : themes())
        names.push_back(t.Name);
    for (auto _ : state) {
        std::vector<std::string> copy(names.rbegin(), names.rend());
        std::stable_sort(copy.begin(), copy.end(),
                         [](const std::string& a, const std::string& b) { return trLess(a, b); });
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_SortThemeNames);

// Hit-testing runs on every mouse move: a sweep over the client area at 144 dpi.
void BM_HitSweep(benchmark::State& state) {
    std::vector<button> list;
    buildButtons(list);
    layout(list, 144);
    int x = 0, y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hit(list, x, y));
        x = (x + 37) % 750;
        y = (y + 53) % 921;
    }
}
BENCHMARK(BM_HitSweep);

}  // namespace
}  // namespace kalvora
