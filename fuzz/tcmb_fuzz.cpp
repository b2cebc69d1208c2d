// Any bytes as a TCMB body.
#include <cstdint>

#include "fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kalvora;
    RatesResult r = parseTCMB(std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::checkFeedResult(r, "TCMB");
    // Whatever the bytes, a result that carries rates must leave GOLD unset; one without rates
    // passes here.
    FUZZ_CHECK(!r.rates || !r.rates->GOLD);
    return 0;
}
