#include <benchmark/benchmark.h>

#include "paint/painter.h"
#include "paint/scenes.h"
#include "tests/paint/fake_surface.h"

namespace kalvora {
namespace {

// One scene (winter to night; the argument is the pattern's code) at 500 x 680 pixels and 96 dpi,
// background and figures, into the recording surface: the geometry and the recording of every
// polygon. A scene is drawn once per size and then copied, so this is the cost of a theme switch or
// a resize, not of a frame.
void BM_DrawScene(benchmark::State& state) {
    const auto pattern = static_cast<themePattern>(state.range(0));
    std::size_t polys = 0;
    int fills = 0;
    for (auto _ : state) {
        recordingSurface out;
        sceneBackground(out, pattern, 500, 680);
        {
            polyPainter p(out);
            sceneFigures(p, pattern, 500, 680, 96);
        }
        polys = out.polys.size();
        fills = out.fillCalls;
        benchmark::DoNotOptimize(out.polys.data());
    }
    state.counters["polygons"] = static_cast<double>(polys);
    state.counters["fills"] = fills;  // polygon fill calls, grouped
}
BENCHMARK(BM_DrawScene)
    ->DenseRange(code(themePattern::winter), code(themePattern::night))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kalvora
