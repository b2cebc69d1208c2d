// Time of reading the feeds and the settings file: the realistic bodies, and the largest body
// the HTTP client hands over (4194304 bytes), which bounds what one fetch can cost.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/rates.h"
#include "core/settings.h"

namespace kalvora {
namespace {

constexpr std::size_t kLargestBody = 4194304;

std::string fixture(const char* name) {
    std::ifstream in(std::filesystem::u8path(KALVORA_FEED_FIXTURES) / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

template <class Parse>
void parseLoop(benchmark::State& state, const std::string& body, Parse parse) {
    for (auto _ : state) {
        RatesResult r = parse(body);
        if (!r.rates) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}

void BM_ParseTruncgilFixture(benchmark::State& state) {
    parseLoop(state, fixture("truncgil_v4_sample.json"), parseTruncgil);
}
BENCHMARK(BM_ParseTruncgilFixture);

void BM_ParseTCMBFixture(benchmark::State& state) {
    parseLoop(state, fixture("tcmb_today_sample.xml"), parseTCMB);
}
BENCHMARK(BM_ParseTCMBFixture);

// 4 MiB of members the reader skips, with the three it reads at the end.
void BM_ParseTruncgilLargest(benchmark::State& state) {
    std::string tail = R"("USD":{"Selling":"34,1234"},"EUR":{"Selling":37.5},"GRA":{"Selling":1}})";
    std::string body = "{";
    for (int i = 0; body.size() + tail.size() < kLargestBody - 80; ++i)
        body += "\"K" + std::to_string(i) + R"(":{"Buying":50.8123,"Selling":"50.8231"},)";
    body += tail;
    parseLoop(state, body, parseTruncgil);
}
BENCHMARK(BM_ParseTruncgilLargest)->Unit(benchmark::kMillisecond);

// 4 MiB of Currency elements.
void BM_ParseTCMBLargest(benchmark::State& state) {
    std::string body = R"(<?xml version="1.0" encoding="UTF-8"?><Tarih_Date Date="12/18/2026">)";
    const std::string usd =
        R"(<Currency Kod="USD"><Unit>1</Unit><ForexBuying>50.7912</ForexBuying>)"
        R"(<ForexSelling>50.8827</ForexSelling></Currency>)";
    while (body.size() + usd.size() < kLargestBody - 200)
        body += usd;
    body += R"(<Currency Kod="EUR"><ForexSelling>56.1160</ForexSelling></Currency></Tarih_Date>)";
    parseLoop(state, body, parseTCMB);
}
BENCHMARK(BM_ParseTCMBLargest)->Unit(benchmark::kMillisecond);

// The longest value that is still read: 256 bytes with the largest exponent.
void BM_ParseNumberLongest(benchmark::State& state) {
    std::string text = "9." + std::string(250, '7') + "e400";
    for (auto _ : state)
        benchmark::DoNotOptimize(parseNumber(text));
}
BENCHMARK(BM_ParseNumberLongest);

void BM_SettingsRoundTrip(benchmark::State& state) {
    Settings s = parseSettings(
        "tema=Zebra\r\nyazi=1\r\nbuton=KESKİN\r\nderinlik=3D\r\nmevsim=1\r\nses=0\r\n"
        "usd=34.123400\r\neur=37.500000\r\naltin=3456.780000\r\ntarih=2026-12-18 16:05:02\r\n"
        "kaynak=Truncgil Finans\r\n");
    for (auto _ : state)
        benchmark::DoNotOptimize(parseSettings(settingsText(s, nullptr)));
}
BENCHMARK(BM_SettingsRoundTrip);

}  // namespace
}  // namespace kalvora
