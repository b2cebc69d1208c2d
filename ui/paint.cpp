/*
 * Paints one flat fill; a.theme must be a valid themes() index.
 */
#include "paint.h"

#include "themes.h"

namespace kalvora {

void paint(app& a, surface& out, int width, int height) {
    out.fillRect(0, 0, width, height, themes()[a.theme].Body);
}

}  // namespace kalvora
