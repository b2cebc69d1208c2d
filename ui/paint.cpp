#include "paint.h"

#include "themes.h"

namespace kalvora {

void paint(app& a, surface& out) {
    out.fillRect(0, 0, a.clientWidth(), a.clientHeight(), themes()[a.theme].Body);
}

}  // namespace kalvora
