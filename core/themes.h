// The 34 built-in colour themes: the theme record, the two rules that derive a theme from a few
// colours, the Turkish collation that orders theme names, and the table itself, built and sorted
// once on first use and read-only afterwards. Painting the backgrounds is the shell's business.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/code.h"
#include "core/color.h"

namespace kalvora {

// The generated background of a theme: none, one of three patterns, or one of five landscapes.
enum class themePattern : int {
    none = 0,
    zebra = 1,
    leopard = 2,
    camouflage = 3,
    winter = 4,
    spring = 5,
    summer = 6,
    autumn = 7,
    night = 8,
};

// Whether the pattern is one of the five landscapes, winter to night.
constexpr bool isScene(themePattern p) {
    return p >= themePattern::winter && p <= themePattern::night;
}

// Every colour the window paints. Keys take their face and label colours by kind: Num (0), Op (1),
// Mem (2), Orange (3), Cur (4), HeaderBtn (5).
struct theme {
    std::string Name;  // shown in the theme menu and stored in the settings file
    colorref Body = 0;
    colorref Header = 0;
    colorref HeaderText = 0;
    colorref Solar = 0;  // carried along, read by nothing
    colorref LcdBg = 0;
    colorref LcdText = 0;
    colorref LcdFrame = 0;
    colorref Num = 0;
    colorref NumText = 0;
    colorref Op = 0;
    colorref OpText = 0;
    colorref Mem = 0;
    colorref MemText = 0;
    colorref Orange = 0;
    colorref OrangeText = 0;
    colorref Cur = 0;
    colorref CurText = 0;
    colorref Shadow = 0;
    colorref Strip = 0;  // the rate line
    colorref HeaderBtn = 0;
    colorref HeaderBtnText = 0;
    std::uint32_t HintAlpha = 0;  // 0 everywhere, read by nothing
    bool Grad = false;            // vertical gradients Body -> Body2 and Header -> Header2
    colorref Body2 = 0;
    colorref Header2 = 0;
    themePattern Pattern = themePattern::none;
    bool Scene = false;   // a landscape: the client area is 680 instead of 614 units high
    bool Radial = false;  // radial background, Body2 at the centre
};

// A gradient theme derived from one base colour.
theme solidTheme(const std::string& name, colorref base);

// A pattern or scene theme derived from seven colours: c1 body and header, c2 their gradient
// ends, c3 every key face, c4 digit labels, c5 operator labels, c6 shadow, c7 rate line.
theme patternTheme(const std::string& name, themePattern pattern, bool scene, colorref c1,
                   colorref c2, colorref c3, colorref c4, colorref c5, colorref c6, colorref c7);

// The Turkish collation key of a UTF-8 name, one integer per code point: 10...38 for the letters
// a, b, c, ç, ... z of the Turkish alphabet (capitals folded, I to ı and İ to i, circumflexed
// vowels to their plain ones), 1 for a space, the code point plus 100 for anything else. A byte
// that does not start a valid UTF-8 sequence counts as U+FFFD.
std::vector<int> trKey(std::string_view s);

// Whether a sorts before b by their collation keys (a proper prefix sorts first).
bool trLess(std::string_view a, std::string_view b);

// The table, in Turkish alphabetical order of Name. Built on first use; never changes afterwards.
const std::vector<theme>& themes();

// Index of the first theme whose Name equals name byte for byte, or -1.
int themeIndex(std::string_view name);

}  // namespace kalvora
