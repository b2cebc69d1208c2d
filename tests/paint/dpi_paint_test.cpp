// A frame painted after a change of dpi is the frame a fresh start at that dpi paints: every
// call, polygon, stroke and pen, and fonts made afresh at the new size (none of the old dpi's
// cache is drawn with), the tooltip and the rate line's pill included.
#include <algorithm>

#include "paint/paint.h"
#include "tests/paint/fake_surface.h"
#include "tests/paint/paint_fixture.h"

namespace kalvora {
namespace {

// Everything a frame leaves on the recording surface, as text lines.
std::vector<std::string> record(const recordingSurface& s) {
    std::vector<std::string> out = s.calls;
    for (const recordingSurface::fontInfo& f : s.fonts)
        out.push_back("font " + f.face + "|" + std::to_string(f.height) + "|" +
                      std::to_string(f.weight));
    for (const recordingSurface::poly& p : s.polys) {
        std::string line = "poly " + hexText(p.color) + (p.antiAliased ? " aa" : " gdi");
        for (const pointF& q : p.ptsF)
            line += " " + std::to_string(q.X) + "," + std::to_string(q.Y);
        for (const point& q : p.pts)
            line += " " + std::to_string(q.X) + "," + std::to_string(q.Y);
        out.push_back(line);
    }
    for (const recordingSurface::line_& l : s.strokes)
        out.push_back("stroke " + hexText(l.color) + " " + std::to_string(l.x1) + " " +
                      std::to_string(l.y1) + " " + std::to_string(l.x2) + " " +
                      std::to_string(l.y2));
    for (int w : s.penWidths)
        out.push_back("pen " + std::to_string(w));
    return out;
}

// The same state in both: a tooltip shown and a rate line (a pill on pattern themes).
std::vector<std::string> frameOf(app& a, paintCache& cache) {
    a.pointer.flash = -1;  // as after the flash timer
    a.pointer.tip = index(a.btnList, "+");
    a.refresher.setRateMsg("USD 34,1234   EURO 37,5000");
    recordingSurface s;
    paint(viewOf(a), cache, s, a.clientWidth(), a.clientHeight());
    return record(s);
}

TEST_F(paintShell, FrameAfterADpiChangeIsTheFrameOfAFreshStart) {
    // A flat, a radial, a fur pattern and a scene theme, with the three display fonts.
    const char* const looks[] = {"tema=Koyu gri\r\n", "tema=Deniz mavisi\r\nyazi=1\r\n",
                                 "tema=Leopar\r\nyazi=2\r\n", "tema=Kış\r\nderinlik=3D\r\n"};
    for (const char* ini : looks) {
        start(ini, 96);
        a->looks.useHandFace("Segoe Script");
        type("12+7");
        frameOf(*a, cache);  // fills the caches at 96 dpi
        for (double dpi : {120.0, 144.0, 192.0, 96.0}) {
            a->onDpiChanged(dpi, 0, 0);
            const std::vector<std::string> changed = frameOf(*a, cache);

            fakePlatform freshSys;
            app fresh(freshSys);
            paintCache freshCache;
            fresh.initState(settingsFrom(ini));
            fresh.initKeys(dpi);
            fresh.looks.useHandFace("Segoe Script");
            for (char c : std::string("12+7"))
                fresh.onChar(static_cast<unsigned char>(c));
            const std::vector<std::string> want = frameOf(fresh, freshCache);
            ASSERT_EQ(changed.size(), want.size()) << ini << " at " << dpi;
            for (std::size_t i = 0; i < want.size(); ++i)
                ASSERT_EQ(changed[i], want[i]) << ini << " at " << dpi << ", line " << i;
        }
    }
}

TEST_F(paintShell, TheFirstFrameAtANewDpiFreesWhatTheOldDpiMade) {
    start("tema=Zebra\r\n");
    recordingSurface first;
    paint(viewOf(*a), cache, first, a->clientWidth(), a->clientHeight());
    ASSERT_NE(cache.patBmp, 0u);
    ASSERT_FALSE(cache.fonts.empty());
    cache.fonts["Yok|20|400"] = 0;  // a face that could not be made is no object
    std::vector<handle> made{cache.patBmp};
    for (const auto& [key, f] : cache.fonts)
        if (f != 0) made.push_back(f);

    recordingSurface same;
    paint(viewOf(*a), cache, same, a->clientWidth(), a->clientHeight());
    EXPECT_TRUE(same.deletedObjects.empty());

    a->onDpiChanged(144, 0, 0);
    recordingSurface next;
    paint(viewOf(*a), cache, next, a->clientWidth(), a->clientHeight());
    // Freed before anything is drawn, each once.
    ASSERT_GE(next.deletedObjects.size(), made.size());
    std::vector<handle> freed(next.deletedObjects.begin(),
                              next.deletedObjects.begin() + static_cast<long>(made.size()));
    std::sort(made.begin(), made.end());
    std::sort(freed.begin(), freed.end());
    EXPECT_EQ(freed, made);
    EXPECT_EQ(cache.dpi, 144);
    EXPECT_EQ(cache.patKey, "1|750|921");
    EXPECT_EQ(cache.fonts.count("Yok|20|400"), 0u);
}

}  // namespace
}  // namespace kalvora
