#include "paint/fonts.h"

#include "core/keys.h"

namespace kalvora {

std::string fontKey(const std::string& face, int size, int weight) {
    return face + "|" + std::to_string(size) + "|" + std::to_string(weight);
}

handle font(paintCache& cache, surface& dc, const std::string& face, int size, int weight) {
    const std::string key = fontKey(face, size, weight);
    auto it = cache.fonts.find(key);
    if (it != cache.fonts.end()) return it->second;
    // A negative height asks for the em height rather than the cell height.
    const handle made = dc.createFont(face, -s(size, cache.dpi), weight);
    cache.fonts.emplace(key, made);
    return made;
}

}  // namespace kalvora
