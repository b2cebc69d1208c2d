// The property checks of the fuzz targets: a broken property aborts, so libFuzzer reports it
// with the input that broke it, as it does a crash.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "core/rates.h"

#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (0)

namespace kalvora::fuzz {

inline bool hasControl(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

// What every parse of a feed body promises, whatever the body.
inline void checkFeedResult(const RatesResult& r, const char* source) {
    if (!r.rates) {
        FUZZ_CHECK(!r.error.empty());
        return;
    }
    FUZZ_CHECK(r.error.empty());
    FUZZ_CHECK(r.rates->Ready());
    FUZZ_CHECK(*r.rates->USD > 0 && *r.rates->EUR > 0);
    FUZZ_CHECK(!r.rates->GOLD || *r.rates->GOLD > 0);
    FUZZ_CHECK(r.rates->Source == source);
    FUZZ_CHECK(!r.rates->Cached);
    FUZZ_CHECK(!hasControl(r.rates->Date));  // the date goes into the settings file
    FUZZ_CHECK(!rateText(r.rates, "").empty());
}

}  // namespace kalvora::fuzz
