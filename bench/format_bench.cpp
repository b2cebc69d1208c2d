/*
 * Times FormatRat over five rationals taken in turn, a third, a negative fraction and a long whole
 * number among them, so the reported figure averages their costs.
 */
#include <benchmark/benchmark.h>

#include "core/format.h"

namespace kalvora {
namespace {

void BM_FormatRatAutomatic(benchmark::State& state) {
    const Rat values[] = {Rat(1, 3), *ParseRat("1234567.891"), *ParseRat("-0.004"),
                          Rat(BigInt("99999999999999999999")), *ParseRat("3412.34")};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatRat(values[i], -1));
        i = (i + 1) % std::size(values);
    }
}
BENCHMARK(BM_FormatRatAutomatic);

}  // namespace
}  // namespace kalvora
