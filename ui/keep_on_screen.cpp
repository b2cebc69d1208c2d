// The window on the screen: the layout dpi at which it fits the work area of its monitor, and
// the place that keeps its bottom inside that work area, after a change of theme, of dpi or of
// the work area itself; and a change of the window's dpi while it is open, where everything
// measured in device pixels follows the new dpi (or the largest below it at which the window
// fits the screen) and nothing the user did is lost. The decisions are window_fit.h's; the
// platform says where the window lies.
#include "core/keys.h"
#include "ui/app.h"
#include "ui/dpi.h"
#include "ui/window_fit.h"

namespace kalvora {

namespace {

bool known(const rect& r) {
    return r.R > r.L && r.B > r.T;
}

}  // namespace

bool app::fitLayout(const rect& work, int frameW, int frameH) {
    const double fit = fittingDpi(screenDpi, clientWidthUnits, heightUnits(), frameW, frameH, work);
    if (fit == dpi) return false;
    // The pointer's key and the tooltip are in the old pixels; the next mouse move finds them.
    pointer.hover = -1;
    hideTip();
    dpi = fit;
    layout(btnList, dpi);
    return true;
}

void app::fitToScreen() {
    const windowPlace at = sys.place();
    if (!known(at.outer) || !known(at.work)) return;
    if (fitLayout(at.work, at.frameW, at.frameH)) sys.resizeClient(clientWidth(), clientHeight());
    keepOnScreen();
}

void app::keepOnScreen() {
    const windowPlace at = sys.place();
    if (!known(at.outer) || !known(at.work)) return;
    const int top = keptTop(at.work, at.outer.T, at.outer.B - at.outer.T);
    if (top != at.outer.T) sys.moveClient(at.outer.L, top, clientWidth(), clientHeight());
}

void app::onWorkAreaChanged() {
    fitToScreen();
    invalidate();
}

void app::onDpiChanged(double newDpi, int left, int top) {
    // The pointer's key and the tooltip are in old pixels; the next mouse move finds them again.
    pointer.hover = -1;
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
