// Any bytes as a Truncgil Finans body.
#include <cstdint>

#include "fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kalvora;
    RatesResult r = parseTruncgil(std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::checkFeedResult(r, "Truncgil Finans");
    return 0;
}
