// The tape's fit carried out as the frame's rule states it, pass by pass, for the tests that hold
// the fast fit against it (natively with a recording measure, under Wine with GDI's), and the
// chains of terms they fit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "paint/surface.h"

namespace kalvora {

inline std::size_t codePointLength(std::string_view text, std::size_t i) {
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

inline std::size_t codePoints(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += codePointLength(text, i))
        ++n;
    return n;
}

// While the text has more than one character and is too wide, its first two characters are
// replaced by one "…".
inline std::string literalFit(surface& dc, std::string text, handle f, int width) {
    while (codePoints(text) > 1 && dc.textWidth(text, f) > width) {
        std::size_t cut = codePointLength(text, 0);
        cut += codePointLength(text, cut);
        text = "\xE2\x80\xA6" + text.substr(cut);
    }
    return text;
}

// "1000 op 1037 op … =" with the given number of terms.
inline std::string chain(int terms, const char* op) {
    std::string s;
    for (int i = 0; i < terms; ++i)
        s += std::to_string(1000 + 37 * i) + op;
    return s + "=";
}

}  // namespace kalvora
