// A change of the window's dpi while it is open: everything measured in device pixels follows
// the new dpi, nothing the user did is lost.
#include "dpi.h"
#include "app.h"
#include "keys.h"

namespace kalvora {

void app::onDpiChanged(double newDpi, int left, int top) {
    // The pointer's key and the tooltip are in old pixels; the next mouse move finds them again.
    hover = -1;
    hideTip();

    dpi = usableDpi(newDpi);
    layout(btnList, dpi);

    // Painting's caches hold objects of the old size: free them, and painting makes new ones.
    for (const auto& [key, font] : fonts)
        if (font != 0) sys.deleteObject(font);
    fonts.clear();
    if (patBmp != 0) sys.deleteObject(patBmp);
    patBmp = 0;
    patKey.clear();

    if (hwnd != 0) sys.moveClient(left, top, clientWidth(), clientHeight());
    invalidate();
}

}  // namespace kalvora
