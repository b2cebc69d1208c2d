#include "fonts.h"

namespace kalvora {

std::string fontKey(const std::string& face, int size, int weight) {
    return face + "|" + std::to_string(size) + "|" + std::to_string(weight);
}

handle font(app& a, surface& dc, const std::string& face, int size, int weight) {
    const std::string key = fontKey(face, size, weight);
    auto it = a.fonts.find(key);
    if (it != a.fonts.end()) return it->second;
    // A negative height asks for the em height rather than the cell height.
    const handle made = dc.createFont(face, -a.s(size), weight);
    a.fonts.emplace(key, made);
    return made;
}

}  // namespace kalvora
