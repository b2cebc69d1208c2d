// What painting keeps from one frame to the next: the fonts it made, one per face, size and
// weight, and the one background picture of a pattern, scene or radial theme. Both are made at
// the window's dpi, so the cache remembers that dpi: the first frame at another dpi frees every
// object first and makes them afresh at the new size. The cache belongs to whoever paints (the
// window in the program, the test in tests); the application record knows nothing of it. Where
// the painter gives it a picture maker ahead (picture_ahead.h), each frame has the background of
// the theme F2 goes to next made on the maker's thread, and a frame that needs a picture takes it
// from there when it is the one made.
#pragma once

#include <map>
#include <string>

#include "paint/surface.h"

namespace kalvora {

class pictureAhead;

struct paintCache {
    double dpi = 0;                       // the dpi the objects below were made for
    std::map<std::string, handle> fonts;  // fontKey(face, size, weight) to a font, 0 if none
    handle patBmp = 0;                    // the background picture, 0 when none is cached
    std::string patKey;                   // what patBmp shows (patternKey, radialKey)
    pictureAhead* ahead = nullptr;        // the maker of the next picture; none in most tests
};

// Makes the cache fit a frame at dpi: when the objects were made at another dpi they are freed
// on the surface (each once; 0 is no object) and forgotten, and the picture made ahead with them.
void useDpi(paintCache& cache, surface& dc, double dpi);

// Frees every cached object on the surface and empties the cache.
void releaseCache(paintCache& cache, surface& dc);

}  // namespace kalvora
