#include <windows.h>

#include <gtest/gtest.h>

#include "win/face.h"
#include "win/text_win.h"
#include "win/window_geometry.h"

namespace kalvora {
namespace {

// The client size of a real window made with outerSize is checked end to end (tests/e2e): the
// test programs here run without a display, where Wine creates no windows.
TEST(WindowGeometry, FrameIsTheSameForEveryClientSize) {
    const windowSize a = outerSize(500, 614);
    const windowSize b = outerSize(500, 680);
    const windowSize c = outerSize(625, 850);
    EXPECT_GT(a.W, 500);
    EXPECT_GT(a.H, 614);
    EXPECT_EQ(b.W, a.W);
    EXPECT_EQ(b.H - a.H, 66);
    EXPECT_EQ(c.W - a.W, 125);
    EXPECT_EQ(c.H - a.H, 236);
}

TEST(WindowGeometry, StyleHasNoSizingBorderAndNoMaximiseBox) {
    EXPECT_EQ(kWindowStyle, static_cast<unsigned long>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
    EXPECT_EQ(kWindowStyle & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0u);
}

int CALLBACK takeFirstFace(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM out) {
    if (lf->lfFaceName[0] == L'@') return 1;  // vertical variants are not faces of their own
    *reinterpret_cast<std::wstring*>(out) = lf->lfFaceName;
    return 0;
}

// Some face that this machine has, whatever it is (Wine's prefixes see only the host's fonts).
std::string someInstalledFace() {
    std::wstring face;
    HDC dc = GetDC(nullptr);
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(dc, &lf, takeFirstFace, reinterpret_cast<LPARAM>(&face), 0);
    ReleaseDC(nullptr, dc);
    return fromU16(face);
}

TEST(ResolveFace, FirstInstalledCandidateSpelledAsListed) {
    std::string installed = someInstalledFace();
    ASSERT_FALSE(installed.empty());
    // The comparison ignores case; the answer keeps the list's spelling.
    std::string shouted = installed;
    for (char& ch : shouted)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    EXPECT_EQ(resolveFace({"Kalvora Olmayan Yazı", shouted, "Olmayan İkinci"}), shouted);
    EXPECT_EQ(resolveFace({installed, "Kalvora Olmayan Yazı"}), installed);
    EXPECT_EQ(resolveFace({"Kalvora Olmayan Yazı", "Olmayan İkinci"}), "Segoe UI");
    EXPECT_EQ(resolveFace({}), "Segoe UI");
    EXPECT_EQ(resolveFace({installed + std::string("\0x", 2)}), "Segoe UI");
}

TEST(TextConversion, RoundTripsTurkishTextAndRefusesZeros) {
    const std::string text = "Kurlar güncellendi. ₺ − × İşÇ";
    const std::optional<std::wstring> wide = u16(text);
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(*wide, L"Kurlar güncellendi. \u20BA \u2212 \u00D7 \u0130\u015F\u00C7");
    EXPECT_EQ(fromU16(*wide), text);
    EXPECT_FALSE(u16(std::string("a\0b", 3)).has_value());
    EXPECT_EQ(u16(""), std::wstring());
    EXPECT_EQ(fromU16(L"\xD800"), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace kalvora
