// High contrast in the shell: the mode read through the platform, the theme record it paints
// with, and the chosen theme left as it was (nothing saved) while the mode comes and goes.
#include "ui/contrast.h"

#include "tests/ui/shell_fixture.h"

namespace kalvora {
namespace {

// Seven different colours, so that a colour in the wrong place shows.
const systemColors scheme = {rgbHex(0x000001), rgbHex(0xFFFF02), rgbHex(0x202003), rgbHex(0x00FF04),
                             rgbHex(0x1AEB05), rgbHex(0x000006), rgbHex(0x3FF207)};

TEST(contrastTheme, WindowColoursBehindAndOnTheDisplayButtonColoursOnEveryKey) {
    const theme t = contrastTheme(scheme);
    for (colorref c : {t.Body, t.Body2, t.Header, t.Header2, t.LcdBg})
        EXPECT_EQ(c, scheme.window);
    for (colorref c : {t.HeaderText, t.LcdText, t.LcdFrame, t.Strip})
        EXPECT_EQ(c, scheme.windowText);
    for (colorref c : {t.Num, t.Op, t.Mem, t.Orange, t.Cur, t.HeaderBtn})
        EXPECT_EQ(c, scheme.buttonFace);
    for (colorref c : {t.NumText, t.OpText, t.MemText, t.OrangeText, t.CurText, t.HeaderBtnText})
        EXPECT_EQ(c, scheme.buttonText);
    EXPECT_FALSE(t.Grad || t.Radial || t.Scene);
    EXPECT_EQ(t.Pattern, themePattern::none);
}

TEST_F(shellTest, HighContrastComesAndGoesWithoutTouchingTheTheme) {
    const std::string file = "tema=Gece\r\nderinlik=3D\r\n";
    start(file);
    const int gece = a->looks.theme;
    EXPECT_EQ(&a->looks.look(), &themes()[gece]);  // the mode was never read: the theme

    sys.contrast = {true, scheme};
    a->onSystemColors();
    EXPECT_EQ(sys.calls, (std::vector<std::string>{"highContrast", "invalidate"}));
    EXPECT_EQ(a->looks.look().Body, scheme.window);
    EXPECT_EQ(a->looks.look().Pattern, themePattern::none);
    EXPECT_EQ(a->looks.theme, gece);
    EXPECT_EQ(ini(), file);  // nothing saved
    // The window keeps its size: the scene's extra height stays, in the window colour.
    EXPECT_EQ(a->clientHeight(), 680);

    sys.contrast = contrastMode{};
    sys.clear();
    a->onSystemColors();
    EXPECT_EQ(sys.calls, (std::vector<std::string>{"highContrast", "invalidate"}));
    EXPECT_EQ(&a->looks.look(), &themes()[gece]);
    EXPECT_EQ(ini(), file);
}

}  // namespace
}  // namespace kalvora
