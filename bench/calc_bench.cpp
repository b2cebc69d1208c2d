#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/calc.h"

namespace kalvora {
namespace {

// A working session at the keys: amounts with decimals, chains, constants, percent, mark-up,
// memory, grand total, average, root, corrections and clearing, ending with the registers reset
// so that every pass starts alike.
std::vector<std::string> sessionKeys() {
    const char* const session =
        "1 2 3 4 . 5 + 6 7 8 . 9 0 = * 1 . 1 8 = m+ 2 5 0 0 - 1 5 % 1 9 + 2 4 + 5 avg "
        "8 0 / 2 0 mu 2 sqrt + 1 = 1 0 0 0 000 c 5 0 0 0 / 3 = = sign back m- 4 5 . 2 5 back "
        "* 3 + mr = 9 9 9 9 9 9 9 9 9 9 * 9 9 9 9 9 9 9 9 9 9 = c 1 2 . 5 0 + 7 = gt "
        "7 / 0 = c 2 5 0 * 1 0 % 1 0 0 + 1 8 % = ac gt gt mc";
    std::vector<std::string> keys;
    std::string key;
    for (const char* p = session;; ++p) {
        if (*p == ' ' || *p == '\0') {
            if (!key.empty()) keys.push_back(key);
            key.clear();
            if (*p == '\0') break;
        } else {
            key += *p;
        }
    }
    return keys;
}

void BM_PressAndDisplay(benchmark::State& state) {
    const std::vector<std::string> keys = sessionKeys();
    Calc calc;
    std::int64_t pressed = 0;
    for (auto _ : state) {
        for (const std::string& key : keys) {
            calc.Press(key);
            benchmark::DoNotOptimize(calc.Display());  // as the repaint after every key does
        }
        pressed += static_cast<std::int64_t>(keys.size());
    }
    state.SetItemsProcessed(pressed);
    state.counters["keys/s"] =
        benchmark::Counter(static_cast<double>(pressed), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PressAndDisplay);

}  // namespace
}  // namespace kalvora
