// Start-up decisions: what the stored settings, the dpi and the season make of the record.
#include "core/rates.h"
#include "tests/ui/shell_fixture.h"

namespace kalvora {
namespace {

// Starts with no settings text, so the values below are what the record holds when nothing is
// stored. The four pointer fields use -1 for "no key", because 0 is already a valid index into
// btnList.
TEST_F(shellTest, DefaultsWithoutSettings) {
    start();
    EXPECT_EQ(themeName(), "Koyu gri");
    EXPECT_EQ(a->looks.btnStyle, keyStyle::rounded);
    EXPECT_EQ(a->looks.depth, keyRelief::normal);
    EXPECT_EQ(a->looks.font_, displayFace::segments);
    EXPECT_EQ(a->refresher.rates(), nullptr);
    EXPECT_EQ(rateLine(), "");
    EXPECT_EQ(a->calc->Display(), "0");
    EXPECT_EQ(a->pointer.hover, -1);
    EXPECT_EQ(a->pointer.pressed, -1);
    EXPECT_EQ(a->pointer.flash, -1);
    EXPECT_EQ(a->pointer.tip, -1);
    EXPECT_EQ(a->btnList.size(), 42u);
}

TEST_F(shellTest, StoredChoicesAreReadStrictly) {
    struct Case {
        const char* ini;
        const char* theme;
        keyStyle style;
        keyRelief depth;
        displayFace font;
    };
    const keyStyle sharp = keyStyle::sharp, rounded = keyStyle::rounded;
    // The first row ends its lines with \r\n and the others with \n, so both endings must be read.
    // The last row gives the theme as a number instead of a name. A bad value falls back alone and
    // leaves the other lines in force.
    const Case cases[] = {
        {"tema=Zebra\r\nbuton=KESKİN\r\nderinlik=2D\r\nyazi=1\r\n", "Zebra", sharp, keyRelief::flat,
         displayFace::handwriting},
        {"tema=Yaz\nbuton=YUVARLAK\nderinlik=3D\nyazi=2\n", "Yaz", rounded, keyRelief::raised,
         displayFace::book},
        // Lower-case "keskin", an unknown relief and font 3 fall back to the defaults.
        {"tema=Yok böyle\nbuton=keskin\nderinlik=4D\nyazi=3\n", "Koyu gri", rounded,
         keyRelief::normal, displayFace::segments},
        {"buton=\nderinlik=\nyazi=-1\n", "Koyu gri", rounded, keyRelief::normal,
         displayFace::segments},
        {"derinlik=NORMAL\ntema=3\n", "Koyu kırmızı", rounded, keyRelief::normal,
         displayFace::segments},
    };
    for (const Case& c : cases) {
        start(c.ini);
        EXPECT_EQ(themeName(), c.theme) << c.ini;
        EXPECT_EQ(a->looks.btnStyle, c.style) << c.ini;
        EXPECT_EQ(a->looks.depth, c.depth) << c.ini;
        EXPECT_EQ(a->looks.font_, c.font) << c.ini;
    }
}

TEST_F(shellTest, CachedRatesAreInUseFromTheStart) {
    start("usd=34.5\r\neur=37\r\ntarih=2024-07-01 14:05:09\r\nkaynak=TCMB\r\n");
    ASSERT_NE(a->refresher.rates(), nullptr);
    EXPECT_TRUE(a->refresher.rates()->Cached);
    // Compares pointers, not contents: the refresher has to hand out the very record the settings
    // hold.
    EXPECT_EQ(a->refresher.rates(), a->set->Cached);
    EXPECT_EQ(rateLine(), rateText(a->refresher.rates(), ""));
    EXPECT_NE(rateLine().find("çevrimdışı"), std::string::npos);
}

TEST_F(shellTest, DpiAndClientSize) {
    struct Case {
        double dpi;
        const char* theme;
        double expectDpi;
        int w, h;
    };
    // Sizes scale by dpi / 96 and round to the nearest pixel: at 120 dpi, 500 × 1.25 = 625 and 614
    // × 1.25 = 767.5, giving 768. Kış and Bahar need 680 instead of 614, hence 850. A dpi of 0 or
    // 72 is raised to 96, so the window never shrinks below its base size.
    const Case cases[] = {
        {96, "Koyu gri", 96, 500, 614},   {96, "Kış", 96, 500, 680},
        {120, "Koyu gri", 120, 625, 768}, {120, "Bahar", 120, 625, 850},
        {0, "Koyu gri", 96, 500, 614},    {72, "Koyu gri", 96, 500, 614},
    };
    for (const Case& c : cases) {
        start(std::string("tema=") + c.theme + "\n", c.dpi);
        EXPECT_EQ(a->dpi, c.expectDpi) << c.dpi;
        EXPECT_EQ(a->clientWidth(), c.w) << c.dpi << c.theme;
        EXPECT_EQ(a->clientHeight(), c.h) << c.dpi << c.theme;
    }
    // The key table is laid out for the dpi: key "7" at 120 dpi.
    start("", 120);
    const rect& r = a->btnList[button("7")].rc;
    EXPECT_EQ(r.L, 121);
    EXPECT_EQ(r.T, 420);
    EXPECT_EQ(r.R, 208);
    EXPECT_EQ(r.B, 490);
}

TEST_F(shellTest, SeasonReplacesTheStoredThemeWithoutSaving) {
    const std::string stored = "tema=Zebra\r\nmevsim=1\r\n";
    // tm_mon counts from 0. The date has to be set before start(), which picks the seasonal theme.
    sys.now.tm_mon = 2;  // 15 March: spring
    sys.now.tm_mday = 15;
    start(stored);
    EXPECT_EQ(themeName(), "Bahar");
    EXPECT_EQ(a->set->Theme, "Bahar");
    EXPECT_EQ(ini(), stored);  // the name reaches the file with the next save
    // A font change writes the whole record, so the seasonal name goes out with it.
    a->setFont(displayFace::handwriting);
    EXPECT_TRUE(iniHas("tema=Bahar"));

    // The clock still stands in March, so mevsim=0 alone keeps Zebra.
    start("tema=Zebra\r\nmevsim=0\r\n");
    EXPECT_EQ(themeName(), "Zebra");
}

TEST_F(shellTest, StartRatesFetchesAndSetsThePeriodicTimer) {
    start();
    // Holding the feeds keeps the fetch pending; otherwise the "alınıyor" line could be gone
    // before it is checked.
    feeds.hold();
    a->startRates();
    EXPECT_EQ(sys.count("setTimer 3 30000"), 1);
    EXPECT_EQ(rateLine(), "Kurlar alınıyor…");
    feeds.release();
    deliverReports();
    // The fetch at start-up must not be reported as one the user asked for.
    EXPECT_EQ(sys.postsSoFar()[0].manual, false);
}

}  // namespace
}  // namespace kalvora
