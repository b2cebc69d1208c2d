#include <benchmark/benchmark.h>

#include "core/keys.h"
#include "core/settings.h"
#include "core/themes.h"
#include "paint/paint.h"
#include "paint/patterns.h"
#include "tests/paint/fake_surface.h"
#include "tests/ui/fake_platform.h"
#include "ui/app.h"

namespace kalvora {
namespace {

// A whole frame into the recording surface, as after every key: the default theme with a long
// number in seven segments, memory and tape shown, a key held down and its tooltip up. What it
// measures is painting's own work (layout, colours, segment geometry, text fitting, the
// recording of some 300 calls); the system's drawing comes on top of it.
void BM_PaintFrame(benchmark::State& state) {
    fakePlatform sys;
    app a(sys);
    a.initState(Settings{});
    a.initKeys(static_cast<double>(state.range(0)));
    a.looks.theme = themeIndex(state.range(1) ? "Açık mavi" : "Koyu gri");
    a.looks.font_ = displayFace::segments;
    for (const char* k : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "+", "4", "5", ".", "6"})
        a.calc->Press(k);
    a.calc->Press("=");
    a.calc->Press("m+");
    a.pointer.hover = a.pointer.pressed = a.pointer.tip = index(a.btnList, "mu");
    a.refresher.setRateMsg("USD 34,1234 · EUR 37,5000 · ALTIN 3.456,78");
    recordingSurface out;
    paintCache cache;
    const int W = a.clientWidth(), H = a.clientHeight();
    for (auto _ : state) {
        out.calls.clear();
        out.polys.clear();
        out.fillCalls = 0;
        paint(viewOf(a), cache, out, W, H);
        benchmark::DoNotOptimize(out.calls.data());
    }
    state.counters["calls"] = static_cast<double>(out.calls.size());
    state.counters["polygons"] = static_cast<double>(out.polys.size());
    state.counters["fills"] = static_cast<double>(out.fillCalls);  // polygon fill calls
}
BENCHMARK(BM_PaintFrame)
    ->Args({96, 0})
    ->Args({96, 1})
    ->Args({144, 0})
    ->Unit(benchmark::kMicrosecond);

// Making a pattern picture at 500 × 614 (done once per pattern and size, then only copied): the
// leopard is the costly one, with some 24,000 fur strokes.
void BM_DrawPattern(benchmark::State& state) {
    recordingSurface out;
    for (auto _ : state) {
        out.polys.clear();
        out.strokes.clear();
        out.calls.clear();
        const auto pattern = static_cast<themePattern>(state.range(0));
        if (pattern == themePattern::zebra)
            drawZebra(out, 500, 614, 96);
        else if (pattern == themePattern::leopard)
            drawLeopard(out, 500, 614, 96);
        else
            drawScene(out, themePattern::camouflage, 500, 614, 96);
        benchmark::DoNotOptimize(out.polys.data());
    }
}
BENCHMARK(BM_DrawPattern)
    ->Arg(code(themePattern::zebra))
    ->Arg(code(themePattern::leopard))
    ->Arg(code(themePattern::camouflage))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kalvora
