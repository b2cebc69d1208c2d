// The five painted scene backgrounds (winter, spring, summer, autumn and night)
// and the figures they are made of: snow flakes, stars, flowers, leaves, the crescent moon, the
// snowman and the pine. Each scene is a background fill on the surface and then figures through
// the anti-aliased painter, laid out from the picture's size and dpi with a fixed-seed generator.
// Caching the picture and making the painter are the background frame's job, not this unit's.
#pragma once

#include "core/color.h"
#include "core/themes.h"
#include "paint/painter.h"
#include "paint/surface.h"

namespace kalvora {

// Step one of a scene: its background over the w x h picture (a vertical gradient, or the flat
// summer fill). A pattern that is no scene paints nothing.
void sceneBackground(surface& dc, themePattern pattern, int w, int h);
// The scene's figures over the w x h picture at the dpi. A pattern that is no scene draws nothing.
void sceneFigures(polyPainter& p, themePattern pattern, int w, int h, double dpi);

// The scenes one by one, as sceneFigures calls them.
void drawWinter(polyPainter& p, int w, int h, double dpi);
void drawSpring(polyPainter& p, int w, int h, double dpi);
void drawSummer(polyPainter& p, int w, int h, double dpi);
void drawAutumn(polyPainter& p, int w, int h, double dpi);
void drawNight(polyPainter& p, int w, int h, double dpi);

// The figures. Each sets the painter's colour itself and leaves it changed.

// A six-armed snow flake of radius r, each arm with two pairs of side branches.
void flake(polyPainter& p, colorref color, double cx, double cy, double r);
// A star of n points alternating between the outer and the inner radius, the first point at the
// turn (radians).
void starShape(polyPainter& p, int n, colorref color, double cx, double cy, double outer,
               double inner, double turn);
// Five oval petals of size r around a round centre.
void flower(polyPainter& p, colorref petal, colorref centre, double cx, double cy, double r,
            double turn);
// A pointed leaf of the length size with its midrib, turned by angle radians.
void leafShape(polyPainter& p, colorref color, colorref midrib, double cx, double cy, double size,
               double angle);
// The disc of radius r less the same disc moved offset to the right: a crescent open towards +x.
void crescent(polyPainter& p, colorref color, double cx, double cy, double r, double offset);
// A snowman standing at (x, y) with arms, scarf, hat, face and buttons, at the scale.
void snowman(polyPainter& p, double x, double y, double scale);
// A pine of three tiers on a trunk standing at (x, y), with a snow cap.
void pine(polyPainter& p, colorref color, double x, double y, double height);

}  // namespace kalvora
