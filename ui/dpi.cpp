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

    // Painting's fonts and background are of the old size; its next frame makes new ones.
    // Before the window exists the platform moves nothing.
    sys.moveClient(left, top, clientWidth(), clientHeight());
    invalidate();
}

}  // namespace kalvora
