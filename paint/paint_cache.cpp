#include "paint_cache.h"

namespace kalvora {

void useDpi(paintCache& cache, surface& dc, double dpi) {
    if (cache.dpi != dpi) releaseCache(cache, dc);
    cache.dpi = dpi;
}

void releaseCache(paintCache& cache, surface& dc) {
    for (const auto& [key, made] : cache.fonts)
        if (made != 0) dc.deleteObject(made);
    cache.fonts.clear();
    if (cache.patBmp != 0) dc.deleteObject(cache.patBmp);
    cache.patBmp = 0;
    cache.patKey.clear();
}

}  // namespace kalvora
