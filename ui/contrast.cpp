/*
 * Spreads four system colours over the theme's fields in pairs, window with windowText and
 * buttonFace with buttonText, so that text keeps the contrast the system chose for it.
 */
#include "ui/contrast.h"

namespace kalvora {

theme contrastTheme(const systemColors& c) {
    theme t;
    t.Name = "";
    t.Body = t.Body2 = t.Header = t.Header2 = c.window;
    t.HeaderText = c.windowText;
    t.Solar = c.window;
    t.LcdBg = c.window;
    t.LcdText = c.windowText;
    t.LcdFrame = c.windowText;
    t.Num = t.Op = t.Mem = t.Orange = t.Cur = t.HeaderBtn = c.buttonFace;
    t.NumText = t.OpText = t.MemText = t.OrangeText = t.CurText = t.HeaderBtnText = c.buttonText;
    t.Shadow = c.windowText;
    // Strip takes the text colour, since in c.window it would vanish into Body.
    t.Strip = c.windowText;
    t.Grad = t.Scene = t.Radial = false;
    t.Pattern = themePattern::none;
    return t;
}

}  // namespace kalvora
