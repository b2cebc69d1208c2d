#include "core/season.h"

namespace kalvora {

std::string SeasonTheme(const std::tm& local) {
    int k = 100 * (local.tm_mon + 1) + local.tm_mday;
    if (k >= 315 && k <= 515) return "Bahar";
    if (k >= 516 && k <= 915) return "Yaz";
    if (k >= 916 && k <= 1125) return "Sonbahar";
    return "Kış";
}

std::string SeasonTheme(std::time_t t) {
    std::tm local{};
    // The re-entrant forms: std::localtime shares one buffer among all threads.
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    return SeasonTheme(local);
}

}  // namespace kalvora
