#include <benchmark/benchmark.h>

#include "core/settings.h"
#include "tests/ui/fake_platform.h"
#include "ui/accessibility.h"
#include "ui/app.h"

namespace kalvora {
namespace {

// What the window does for screen readers after each message: a picture of the 46 nodes and
// the comparison with the last one (here: one key typed, so the display's value differs).
void BM_AccessibilityAfterAKey(benchmark::State& state) {
    fakePlatform sys;
    app a(sys);
    a.initState(Settings{});
    a.initKeys(96);
    a.refresher.setRateMsg("USD 34,1234   EURO 37,5000   GR ALTIN 3.456,78   · 18.12 16:05");
    for (const char* k : {"1", "2", "3", "+", "4", "5"})
        a.calc->Press(k);
    std::vector<accNode> last = accNodes(viewOf(a));
    std::size_t changed = 0;
    int i = 0;
    for (auto _ : state) {
        a.calc->Press(++i % 2 ? "6" : "back");
        std::vector<accNode> now = accNodes(viewOf(a));
        changed += accChanges(last, now).size();
        last = std::move(now);
    }
    benchmark::DoNotOptimize(changed);
}
BENCHMARK(BM_AccessibilityAfterAKey)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kalvora
