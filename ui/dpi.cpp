// A change of the window's dpi while it is open: everything measured in device pixels follows
// the new dpi (or the largest below it at which the window fits the screen), nothing the user
// did is lost.
#include "dpi.h"
#include "app.h"
#include "keys.h"
#include "window_fit.h"

namespace kalvora {

void app::onDpiChanged(double newDpi, int left, int top) {
    // The pointer's key and the tooltip are in old pixels; the next mouse move finds them again.
    hover = -1;
    hideTip();

    dpi = usableDpi(newDpi);
    screenDpi = dpi;
    // Laid out at the largest dpi that fits the work area of the monitor the window moves to,
    // framed as it is framed now; fitToScreen corrects that by the frame drawn afterwards.
    const windowPlace at = sys.place();
    if (at.outer.B > at.outer.T) {
        const rect work = sys.workAreaAt(left + (clientWidth() + at.frameW) / 2,
                                         top + (clientHeight() + at.frameH) / 2);
        dpi = fittingDpi(screenDpi, clientWidthUnits, heightUnits(), at.frameW, at.frameH, work);
    }
    layout(btnList, dpi);

    // Painting's fonts and background are of the old size; its next frame makes new ones.
    // Before the window exists the platform moves nothing.
    sys.moveClient(left, top, clientWidth(), clientHeight());
    fitToScreen();
    invalidate();
}

}  // namespace kalvora
