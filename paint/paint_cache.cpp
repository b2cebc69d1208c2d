#include "paint/paint_cache.h"

#include "paint/picture_ahead.h"

namespace kalvora {

void useDpi(paintCache& cache, surface& dc, double dpi) {
    if (cache.dpi != dpi) {
        releaseCache(cache, dc);
        // A picture made ahead before the first frame (dpi 0) was made for this one.
        if (cache.ahead && cache.dpi != 0) cache.ahead->drop();
    }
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
