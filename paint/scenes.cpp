/*
 * Draws five scenes, each as a ground that sceneBackground paints on a surface and figures that
 * sceneFigures draws with a polyPainter. Figures go on from back to front, so the order of the
 * calls decides what covers what. Lengths are written in 96-dpi units and multiplied by u, and the
 * larger motifs stand in or near the band of height G at the bottom. The scenes with scattered
 * figures start an lcg of their own from a fixed seed and nothing is kept between calls, so the
 * same size and dpi give the same picture again.
 */
#include "paint/scenes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "paint/lcg.h"

namespace kalvora {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr colorref white = rgbHex(0xFFFFFF);

// The lengths of a picture: its size as doubles, the unit and the rounded height of the band at
// the bottom that holds the ground figures.
struct frame {
    double W, H, u;
    // 66 units rounded to a whole pixel: at 120 dpi 82.5 becomes 83.
    double G;
    frame(int w, int h, double dpi)
        : W(w), H(h), u(dpi / 96.0), G(static_cast<int>(66.0 * dpi / 96 + 0.5)) {}
};

// How many scattered figures fill the picture at one per cell of the side in units.
int itemsPerCell(const frame& f, double cell) {
    // The cell grows with the dpi, so the figures keep their spacing in units: 800 × 600 pixels
    // with a cell of 34 hold 415 figures at 96 dpi, but 103 at 192 dpi.
    const double c = cell * f.u;
    return static_cast<int>(f.W * f.H / (c * c));
}

void disc(polyPainter& p, colorref color, double cx, double cy, double r) {
    p.color(color);
    p.circle(cx, cy, r);
}

}  // namespace

void flake(polyPainter& p, colorref color, double cx, double cy, double r) {
    p.color(color);
    // Below r = 7.5 the proportional width would fall under 1.2 pixels, so small flakes keep that
    // minimum.
    const double d = std::max(1.2, 0.16 * r);
    for (int k = 0; k < 6; ++k) {
        const double e = k * pi / 3;
        const double ce = std::cos(e), se = std::sin(e);
        p.bar(cx, cy, cx + r * ce, cy + r * se, d);
        // Each of the six arms carries two pairs of twigs, at half and three quarters of its
        // length, turned 45 degrees to either side. The inner pair is the longer, which narrows
        // the arm towards its tip.
        const struct { double t, len; } branches[] = {{0.5, 0.32 * r}, {0.75, 0.22 * r}};
        for (const auto& b : branches) {
            const double px = cx + b.t * r * ce, py = cy + b.t * r * se;
            for (double turn : {-pi / 4, pi / 4})
                p.bar(px, py, px + b.len * std::cos(e + turn), py + b.len * std::sin(e + turn),
                      0.85 * d);
        }
    }
    // Covers the place where the six arms meet.
    p.circle(cx, cy, 0.9 * d);
}

void starShape(polyPainter& p, int n, colorref color, double cx, double cy, double outer,
               double inner, double turn) {
    p.color(color);
    std::vector<double> xy;
    xy.reserve(static_cast<std::size_t>(4 * n));
    for (int i = 0; i < 2 * n; ++i) {
        // Corners alternate between the outer and the inner radius, beginning with a tip at turn.
        // For n = 5 that is ten corners 36 degrees apart; as y grows downwards, a turn of -pi / 2
        // points the first tip up.
        const double a = i * pi / n + turn;
        const double r = i % 2 == 0 ? outer : inner;
        xy.push_back(cx + r * std::cos(a));
        xy.push_back(cy + r * std::sin(a));
    }
    p.poly(xy);
}

void flower(polyPainter& p, colorref petal, colorref centre, double cx, double cy, double r,
            double turn) {
    p.color(petal);
    for (int i = 0; i < 5; ++i) {
        const double e = i * 2 * pi / 5 + turn;
        p.ellipse(cx + 0.55 * r * std::cos(e), cy + 0.55 * r * std::sin(e), 0.55 * r, 0.38 * r, e);
    }
    // Drawn after the petals, to cover their inner ends.
    disc(p, centre, cx, cy, 0.28 * r);
}

void leafShape(polyPainter& p, colorref color, colorref midrib, double cx, double cy, double size,
               double angle) {
    const double ca = std::cos(angle), sa = std::sin(angle);
    double x[15], hw[15];
    for (int c = 0; c < 15; ++c) {
        const double f = c / 14.0;
        // The blade runs along its own x axis from -size / 2 to size / 2, and hw is half its width
        // there. The second factor adds three ripples to the edge; at the middle (c = 7) it is 1,
        // so a leaf of size 20 is 16.8 wide.
        x[c] = (f - 0.5) * size;
        // sin(pi) comes out a hair above zero; the clamp keeps the power real either way.
        hw[c] = 0.42 * size * std::pow(std::max(0.0, std::sin(pi * f)), 0.9) *
                (1 + 0.12 * std::sin(6 * pi * f));
    }
    std::vector<double> xy;
    xy.reserve(60);
    auto put = [&](double lx, double ly) {
        xy.push_back(lx * ca - ly * sa + cx);
        xy.push_back(lx * sa + ly * ca + cy);
    };
    // One side is followed from end to end and the other back again, so the 30 points form a
    // single outline that does not cross itself.
    for (int c = 0; c < 15; ++c)
        put(x[c], -hw[c]);
    for (int c = 14; c >= 0; --c)
        put(x[c], hw[c]);
    p.color(color);
    p.poly(xy);

    auto turned = [&](double lx, double& ox, double& oy) {
        // The ends of the midrib are narrowed to float before bar gets them, while the outline
        // above stays in double.
        ox = static_cast<float>(lx * ca + cx);
        oy = static_cast<float>(lx * sa + cy);
    };
    double x1, y1, x2, y2;
    // The midrib starts 0.12 size before the blade, which makes the stalk, and stops 0.1 size
    // short of the tip. At size 20 it runs from -12.4 to 8 on a blade from -10 to 10.
    turned(-0.62 * size, x1, y1);
    turned(0.4 * size, x2, y2);
    p.color(midrib);
    p.bar(x1, y1, x2, y2, std::max(1.0, 0.06 * size));
}

void crescent(polyPainter& p, colorref color, double cx, double cy, double r, double offset) {
    const double half = offset / 2;
    // Two circles of radius r stand offset apart and cross halfway between their centres; a is the
    // angle of a crossing seen from the first centre. For r = 20 and offset = 11 it is about 74
    // degrees. The clamp keeps the root real when offset is more than 2 * r.
    const double a = std::atan2(std::sqrt(std::max(0.0, r * r - half * half)), half);
    std::vector<double> xy;
    xy.reserve(164);
    for (int i = 0; i <= 40; ++i) {
        const double t = a + (2 * pi - 2 * a) * i / 40;
        xy.push_back(cx + r * std::cos(t));
        xy.push_back(cy + r * std::sin(t));
    }
    for (int j = 0; j <= 40; ++j) {
        // Runs back along the near side of the second circle, from the crossing where the first
        // arc ended to the one where it began. The horns therefore point right, and the crescent
        // is offset thick at its middle.
        const double t = pi + a - 2 * a * j / 40;
        xy.push_back(cx + offset + r * std::cos(t));
        xy.push_back(cy + r * std::sin(t));
    }
    p.color(color);
    p.poly(xy);
}

void snowman(polyPainter& p, double x, double y, double s) {
    // y is the foot and every part is measured up from it: g is the centre of the middle ball and
    // o that of the head, sunk 3 * s into the ball below. The hat ends 70.5 * s above y, so
    // drawWinter's scale of 0.8 units makes the figure 56.4 units tall.
    const double d = 11 * s, g = y - 37 * s, m = 8.5 * s;
    const double o = g - d - m + 3 * s;
    const colorref dark = rgbHex(0x212121);

    p.color(rgbHex(0x5D4037));
    // The arms come before the balls so that the middle one hides their inner ends.
    p.bar(x - 0.8 * d, g, x - 2.1 * d, g - 0.9 * d, 2.2 * s);
    p.bar(x + 0.8 * d, g, x + 2.1 * d, g - d, 2.2 * s);

    const struct { double cy, r; } balls[] = {{y - 15 * s, 15 * s}, {g, d}, {o, m}};
    // From the bottom up, each ball follows its own bluish copy shifted right and down. The rim
    // this leaves sets white apart from white where the balls overlap.
    for (const auto& b : balls) {
        disc(p, rgbHex(0xB9CFE0), x + 1.2 * s, b.cy + 1.2 * s, b.r);
        disc(p, white, x, b.cy, b.r);
    }

    p.color(rgbHex(0xD32F2F));
    // The scarf lies over the lower edge of the head, where it meets the middle ball.
    p.bar(x - 0.95 * d, g - 0.72 * d, x + 0.95 * d, g - 0.72 * d, 3.2 * s);
    p.bar(x + 0.4 * d, g - 0.7 * d, x + 0.75 * d, g + 0.25 * d, 3 * s);

    p.color(dark);
    p.poly({x - 1.15 * m, o - 0.7 * m, x + 1.15 * m, o - 0.7 * m, x + 1.15 * m, o - 0.95 * m,
            x - 1.15 * m, o - 0.95 * m});
    p.poly({x - 0.7 * m, o - 0.9 * m, x + 0.7 * m, o - 0.9 * m, x + 0.62 * m, o - 2 * m,
            x - 0.62 * m, o - 2 * m});
    p.circle(x - 0.35 * m, o - 0.15 * m, 1.3 * s);
    p.circle(x + 0.35 * m, o - 0.15 * m, 1.3 * s);

    p.color(rgbHex(0xFB8C00));
    p.poly({x, o + 0.05 * m, x, o + 0.35 * m, x + 0.95 * m, o + 0.22 * m});

    p.color(dark);
    for (int i = 0; i < 3; ++i)
        p.circle(x, g - 0.15 * d + 0.42 * d * i, 1.4 * s);
}

void pine(polyPainter& p, colorref color, double x, double y, double h) {
    p.color(rgbHex(0x5D4037));
    p.bar(x, y, x, y - 0.25 * h, 0.1 * h);
    p.color(color);
    for (int i = 0; i < 3; ++i) {
        // Each tier is narrower than the one below and starts 0.24 * h higher, but all are 0.42 *
        // h tall, so they overlap. The top one ends at 1.08 * h, a little above the nominal
        // height.
        const double q = (0.45 - 0.1 * i) * h;
        const double e = y - (0.18 + 0.24 * i) * h;
        p.poly({x - q, e, x + q, e, x, e - 0.42 * h});
    }
    p.color(white);
    p.poly({x - 0.12 * h, y - 0.78 * h, x + 0.12 * h, y - 0.78 * h, x, y - 0.95 * h});
}

void drawWinter(polyPainter& p, int w, int h, double dpi) {
    const frame f(w, h, dpi);
    const double u = f.u;
    lcg r{1225};

    const int items = itemsPerCell(f, 34);
    for (int i = 0; i < items; ++i) {
        // Each number is drawn into a variable of its own because C++ leaves the order in which
        // arguments are evaluated open. Adding, dropping or reordering a draw moves every figure
        // that follows.
        const double x = r.f(), y = r.f(), k = r.f(), s = r.f();
        const double px = x * f.W, py = y * (f.H - 0.6 * f.G);
        if (k < 0.45)
            flake(p, white, px, py, (6 * s + 4) * u);
        else
            disc(p, white, px, py, (1.4 * s + 0.8) * u);
    }

    const double b = f.H - f.G + 34 * u;
    // The braces make a list of two coordinates, the bottom left corner; parentheses would mean a
    // count and a value. The polygon then follows the snow line and closes through the bottom
    // right corner.
    std::vector<double> ground{0, f.H};
    for (int l = 0; l <= 40; ++l) {
        const double x = l * f.W / 40;
        ground.push_back(x);
        ground.push_back(6 * u * std::sin(x / (38 * u)) + b + 3 * u * std::sin(x / (13 * u)));
    }
    ground.push_back(f.W);
    ground.push_back(f.H);
    p.color(rgbHex(0xF8FBFF));
    p.poly(ground);

    pine(p, rgbHex(0x2E7D32), 46 * u, b + 6 * u, 36 * u);
    pine(p, rgbHex(0x388E3C), 80 * u, b + 4 * u, 28 * u);
    snowman(p, f.W - 70 * u, f.H - 5 * u, 0.8 * u);

    for (int i = 0; i < 14; ++i) {
        // Drawn last, in front of the snow. The x range runs from 120 units to 110 units short of
        // the right edge, which keeps the centres between the pines and the snowman.
        const double a = r.f(), c = r.f(), d = r.f();
        flake(p, white, 120 * u + (f.W - 230 * u) * a, f.H - f.G + (22 * c + 10) * u,
              (5 * d + 4) * u);
    }
}

void drawSpring(polyPainter& p, int w, int h, double dpi) {
    const frame f(w, h, dpi);
    const double u = f.u;
    const colorref petals[5] = {rgbHex(0xFFFFFF), rgbHex(0xF06292), rgbHex(0xF8BBD0),
                                rgbHex(0xEC407A), rgbHex(0xFCE4EC)};
    const colorref centre = rgbHex(0xFFD54F);
    const colorref wood = rgbHex(0x6D4C41);
    // The remainder keeps the index within the table even if v were 1, where 5 * v would give 5.
    auto petal = [&](double v) { return petals[static_cast<int>(5 * v) % 5]; };
    lcg r{315};

    const int items = itemsPerCell(f, 36);
    for (int i = 0; i < items; ++i) {
        const double x = r.f(), y = r.f(), k = r.f(), s = r.f();
        const double px = x * f.W, py = y * f.H;
        // A flower draws two more numbers and a loose petal only one, so moving this threshold
        // also rearranges everything drawn later, the blossoms on the branch included.
        if (k < 0.6) {
            const double c = r.f(), t = r.f();
            flower(p, petal(c), centre, px, py, (6 * s + 5) * u, 6 * t);
        } else {
            const double t = r.f();
            p.color(petal(s));
            p.ellipse(px, py, 3 * u, 1.8 * u, 6 * t);
        }
    }

    const double b = f.H - f.G + 40 * u;
    double bx[30], by[30];
    for (int k = 0; k < 30; ++k) {
        // The branch is 29 straight pieces between 30 samples, and apart from its wave it climbs 8
        // units from the left edge to the right.
        bx[k] = k * f.W / 29;
        by[k] = 10 * u * std::sin(bx[k] / (70 * u)) + b - (bx[k] / f.W) * 8 * u;
    }
    p.color(wood);
    for (int k = 0; k + 1 < 30; ++k)
        p.bar(bx[k], by[k], bx[k + 1], by[k + 1], 5 * u);

    // Every third sample from the third on bears a twig, ten in all. sg puts the twigs above and
    // below the branch in turn, with the leaf on the other side.
    for (int j = 2, n = 0; j < 30; j += 3, ++n) {
        const double X = bx[j], Y = by[j];
        const double sg = n % 2 == 0 ? 1 : -1;
        p.color(wood);
        p.bar(X, Y, X + 14 * u, Y - 14 * sg * u, 2.6 * u);
        p.color(rgbHex(0x81C784));
        p.ellipse(X - 8 * u, Y + 7 * sg * u, 7 * u, 3.5 * u, 0.6 * sg);
        for (int m = 0; m < 3; ++m) {
            const double a = r.f(), t = r.f();
            // The three blossoms step outwards along the twig and cover it. Their colours are
            // neighbours in the table, so no two on a twig are alike.
            flower(p, petals[(n + m) % 5], centre, X + (7 * m + 4) * u, Y - (5 * m + 6) * sg * u,
                   (4 * a + 8) * u, 6 * t);
        }
    }
}

void drawSummer(polyPainter& p, int w, int h, double dpi) {
    const frame f(w, h, dpi);
    const double u = f.u;
    const colorref bands[6] = {rgbHex(0xFFC107), rgbHex(0xFF9800), rgbHex(0xF4511E),
                               rgbHex(0xFFB300), rgbHex(0xE53935), rgbHex(0xFB8C00)};
    const double B = 46 * u;

    std::vector<double> xs, ys, xy;
    // g places the band and can be negative; k counts from 0 beside it because g % 6 would give a
    // negative index for the first bands. At 800 × 600 and 96 dpi g runs from -14 to 22.
    for (int g = -14, k = 0; 0.5 * f.W + f.H + B > B * g; ++g, ++k) {
        xs.clear();
        ys.clear();
        // Stepping by a multiple keeps the last sample where the loop meant it, free of drift.
        for (int i = 0; i * 8 * u <= f.W + 8 * u; ++i) {
            const double x = i * 8 * u;
            xs.push_back(x);
            ys.push_back(0.42 * x + B * g + 8 * u * std::sin(x / (60 * u) + g));
        }
        // A band crosses the picture diagonally, and a fill costs with the area of its bounds:
        // it is filled in slices cut at samples on whole pixels, where no pixel straddles a cut,
        // so the slices paint exactly what the whole band would.
        p.color(bands[k % 6]);
        // A slice takes at least 12 steps and then goes on to the next whole pixel, or to the last
        // sample if there is none. At 96 dpi every sample is whole, so slices are 96 pixels wide.
        // The next one starts at the sample where this one ended, leaving no gap.
        for (std::size_t from = 0; from + 1 < xs.size();) {
            std::size_t to = from + 1;
            while (to + 1 < xs.size() && (to - from < 12 || xs[to] != std::floor(xs[to])))
                ++to;
            xy.clear();
            for (std::size_t i = from; i <= to; ++i) {
                xy.push_back(xs[i]);
                xy.push_back(ys[i]);
            }
            // The test comes before the decrement, so the unsigned index visits to down to from
            // inclusive and stops correctly even when from is 0.
            for (std::size_t i = to + 1; i-- > from;) {
                xy.push_back(xs[i]);
                xy.push_back(ys[i] + B + 1);
            }
            p.poly(xy);
            from = to;
        }
    }

    const double sx = 70 * u, sy = f.H - f.G + 34 * u;
    p.color(rgbHex(0xFFF176));
    for (int m = 0; m < 12; ++m) {
        const double a = m * pi / 6;
        p.poly({sx + 22 * u * std::cos(a - 0.12), sy + 22 * u * std::sin(a - 0.12),
                sx + 34 * u * std::cos(a), sy + 34 * u * std::sin(a),
                sx + 22 * u * std::cos(a + 0.12), sy + 22 * u * std::sin(a + 0.12)});
    }
    // The darker disc stays visible as a rim 2.5 units wide around the lighter one.
    disc(p, rgbHex(0xFFA000), sx, sy, 21 * u);
    disc(p, rgbHex(0xFFEB3B), sx, sy, 18.5 * u);

    const colorref sea[2] = {rgbHex(0xE65100), rgbHex(0xBF360C)};
    // The sea comes after the sun and covers its lower part: the first wave line swings around a
    // level 8 units below the sun's centre. The second, darker layer lies 12 units lower with its
    // waves shifted.
    for (int m = 0; m < 2; ++m) {
        const double J = f.H - f.G + (12 * m + 42) * u;
        xy.assign({0, f.H});
        for (int i = 0; i * 4 * u <= f.W; ++i) {
            const double x = i * 4 * u;
            xy.push_back(x);
            xy.push_back(J + 4 * u * std::sin(x / (16 * u) + 1.5 * m));
        }
        xy.push_back(f.W);
        xy.push_back(f.H);
        p.color(sea[m]);
        p.poly(xy);
    }
}

void drawAutumn(polyPainter& p, int w, int h, double dpi) {
    const frame f(w, h, dpi);
    const double u = f.u;
    const colorref leaves[6] = {rgbHex(0x5D3A1A), rgbHex(0x7B4A1E), rgbHex(0xB8860B),
                                rgbHex(0xC99A06), rgbHex(0x8B4513), rgbHex(0xA0522D)};
    const colorref midrib = rgbHex(0x3E2410);
    auto leaf = [&](double v) { return leaves[static_cast<int>(6 * v) % 6]; };
    lcg r{1125};

    const int items = itemsPerCell(f, 38);
    for (int i = 0; i < items; ++i) {
        const double c = r.f(), x = r.f(), y = r.f(), s = r.f(), a = r.f();
        leafShape(p, leaf(c), midrib, x * f.W, y * f.H, (12 * s + 12) * u, 6.28 * a);
    }
    for (int i = 0; i < 90; ++i) {
        const double x = r.f(), d = r.f(), s = r.f(), a = r.f(), c = r.f();
        // The power crowds the heap towards the bottom edge: d = 0.5 puts a leaf 11.9 units above
        // it, not 18. The heap has 90 leaves at any picture size.
        leafShape(p, leaf(c), midrib, x * f.W, f.H - std::pow(d, 1.6) * 36 * u, (10 * s + 12) * u,
                  6.28 * a);
    }
}

void drawNight(polyPainter& p, int w, int h, double dpi) {
    const frame f(w, h, dpi);
    const double u = f.u;
    lcg r{2200};

    const int items = itemsPerCell(f, 22);
    for (int i = 0; i < items; ++i) {
        const double x = r.f(), y = r.f(), k = r.f(), q = r.f(), pv = r.f();
        const double px = x * f.W, py = y * (f.H - 16 * u);
        const colorref c = q >= 0.7 ? rgbHex(0xFFF3B0) : white;
        // One draw of k picks the kind: below 0.12 a four-pointed star at a random turn, from
        // there to 0.2 an upright five-pointed one, otherwise a dot. Only the first kind draws a
        // further number.
        if (k < 0.12) {
            const double t = r.f();
            starShape(p, 4, c, px, py, (3 * pv + 4) * u, 1.4 * u, t);
        } else if (k < 0.2) {
            starShape(p, 5, c, px, py, (2 * pv + 3.5) * u, 1.6 * u, -pi / 2);
        } else {
            disc(p, c, px, py, (1.1 * pv + 0.6) * u);
        }
    }

    crescent(p, rgbHex(0xFFF3B0), f.W - 80 * u, f.H - f.G + 34 * u, 20 * u, 11 * u);

    // The hills rise at most 25 units above the bottom edge. Stars reach down to 16 units and the
    // moon to about 12, so the hills are filled last and hide whatever lies behind them.
    std::vector<double> hills{0, f.H};
    for (int i = 0; i * 5 * u <= f.W; ++i) {
        const double x = i * 5 * u;
        hills.push_back(x);
        hills.push_back(f.H - 12 * u - 8 * u * std::sin(x / (50 * u)) -
                        5 * u * std::sin(x / (21 * u)));
    }
    hills.push_back(f.W);
    hills.push_back(f.H);
    p.color(rgbHex(0x000000));
    p.poly(hills);
}

void sceneBackground(surface& dc, themePattern pattern, int w, int h) {
    // Indexed by the distance of a pattern's code from winter's, so the rows must follow the order
    // of those codes. The row of zeros only holds summer's place, as summer returns before the
    // lookup.
    const struct {
        std::uint32_t top, bottom;
    } gradients[] = {{0x5E9BCB, 0xBFDDF2},
                     {0xF7C1D6, 0xFFEFF5},
                     {0, 0},
                     {0xD6B286, 0xBD9161},
                     {0x0D1F4A, 0x020409}};
    if (!isScene(pattern)) return;
    if (pattern == themePattern::summer) {
        // Neighbouring bands in drawSummer wave out of step, so this colour shows wherever a
        // band's top edge dips below the bottom edge of the one before, by up to about 6.7 pixels
        // at 96 dpi.
        dc.fillRect(0, 0, w, h, rgbHex(0xFFB300));
        return;
    }
    const auto& g = gradients[code(pattern) - code(themePattern::winter)];
    // The rectangle reaches one pixel past the picture on every side, which keeps its outermost
    // pixels out of sight.
    dc.gradRound(-1, -1, w + 1, h + 1, 0, rgbHex(g.top), rgbHex(g.bottom), rgbHex(g.bottom));
}

void sceneFigures(polyPainter& p, themePattern pattern, int w, int h, double dpi) {
    switch (pattern) {
        case themePattern::winter:
            drawWinter(p, w, h, dpi);
            break;
        case themePattern::spring:
            drawSpring(p, w, h, dpi);
            break;
        case themePattern::summer:
            drawSummer(p, w, h, dpi);
            break;
        case themePattern::autumn:
            drawAutumn(p, w, h, dpi);
            break;
        case themePattern::night:
            drawNight(p, w, h, dpi);
            break;
        // Patterns that are not scenes draw no figures, matching the early return in
        // sceneBackground.
        default:
            break;
    }
}

}  // namespace kalvora
