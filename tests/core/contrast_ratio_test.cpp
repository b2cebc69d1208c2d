#include "core/contrast_ratio.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kalvora {
namespace {

constexpr colorref white = rgbHex(0xFFFFFF), black = rgbHex(0x000000);

TEST(ContrastRatio, KnownPairs) {
    struct Case {
        colorref a, b;
        double ratio;
    };
    const Case cases[] = {
        {black, white, 21.0},
        {white, white, 1.0},
        {rgbHex(0x767676), white, 4.54},  // the lightest grey that passes on white
        {rgbHex(0x777777), white, 4.48},
        // Pairs measured in the window: white digits on the default theme's keys, the corner
        // mark of 000 there and of C on its orange keys, white on the orange keys of Beyaz.
        {white, rgbHex(0xA49C91), 2.71},
        {rgbHex(0xA5A5A5), rgbHex(0xA49C91), 1.10},
        {rgbHex(0xA5A5A5), rgbHex(0xE8701C), 1.26},
        {rgbHex(0xA5A5A5), rgbHex(0xF07A26), 1.13},
        // Header buttons: white on shade(base, -0.12) in Krem, Açık mavi and Sarı.
        {white, shade(rgbHex(0xE9D9B8), -0.12), 1.83},
        {white, shade(rgbHex(0xA3D5F7), -0.12), 2.04},
        {white, shade(rgbHex(0xE6B800), -0.12), 2.44},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.005) << hexText(c.a) << hexText(c.b);
        EXPECT_DOUBLE_EQ(contrastRatio(c.a, c.b), contrastRatio(c.b, c.a));
    }
    EXPECT_DOUBLE_EQ(relativeLuminance(black), 0);
    EXPECT_DOUBLE_EQ(relativeLuminance(white), 1);
    EXPECT_NEAR(relativeLuminance(rgbHex(0xFF0000)), 0.2126, 1e-12);
    EXPECT_NEAR(relativeLuminance(rgbHex(0x00FF00)), 0.7152, 1e-12);
}

TEST(ContrastRatio, LargeTextBySizeAndWeight) {
    struct Case {
        double em;
        int weight;
        double needed;
    };
    const Case cases[] = {
        {24, 400, 3.0}, {23.9, 700, 3.0}, {18.66, 700, 3.0}, {18.6, 700, 4.5}, {18.66, 600, 4.5},
        {20, 600, 4.5}, {34, 600, 3.0},   {11, 700, 4.5},    {9, 600, 4.5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(neededContrast(c.em, c.weight), c.needed) << c.em << " " << c.weight;
}

TEST(ContrastRatio, BackdropCoversEveryPointOfAGradient) {
    backdrop empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(worstContrast(rgbHex(0x808080), empty), 21);

    // Red to green: the way between is darker than either end (the middle, #808000, too).
    backdrop redGreen;
    redGreen.addGradient(rgbHex(0xFF0000), rgbHex(0x00FF00));
    EXPECT_LT(redGreen.low, relativeLuminance(rgbHex(0x808000)));
    EXPECT_DOUBLE_EQ(redGreen.high, relativeLuminance(rgbHex(0x00FF00)));

    // Part of the way only: from 63.75 to 127.5 in each channel, whole values on the screen.
    // A text is measured against the nearest end of the range and meets a ratio of 1 inside it.
    backdrop part;
    part.addGradient(black, white, 0.25, 0.5);
    EXPECT_DOUBLE_EQ(part.low, relativeLuminance(rgbHex(0x404040)));
    EXPECT_DOUBLE_EQ(part.high, relativeLuminance(rgbHex(0x808080)));
    EXPECT_DOUBLE_EQ(worstContrast(white, part), contrastRatio(white, rgbHex(0x808080)));
    EXPECT_DOUBLE_EQ(worstContrast(black, part), contrastRatio(black, rgbHex(0x404040)));
    EXPECT_EQ(worstContrast(rgbHex(0x606060), part), 1);

    backdrop two;
    two.add(rgbHex(0x202020));
    two.add(rgbHex(0xE0E0E0));
    EXPECT_EQ(worstContrast(rgbHex(0x808080), two), 1);  // between them is taken as covered
}

// The first passing shade found by walking k outwards in small steps, both ways.
colorref walkedShade(colorref text, const backdrop& behind, double needed) {
    for (int step = 0; step <= 10000; ++step) {
        const double k = step / 10000.0;
        const colorref darker = shade(text, -k), lighter = shade(text, k);
        if (worstContrast(darker, behind) >= needed) return darker;
        if (worstContrast(lighter, behind) >= needed) return lighter;
    }
    return text;
}

TEST(ContrastRatio, NearestPassingShade) {
    struct Case {
        colorref text;
        std::vector<colorref> behind;
        double needed;
    };
    const Case cases[] = {
        {white, {rgbHex(0xA49C91)}, 3.0},  // white can only darken
        {white, {rgbHex(0xA49C91)}, 4.5},
        {rgbHex(0xA5A5A5), {rgbHex(0xE8701C)}, 4.5},
        {rgbHex(0x2A2A2A), {rgbHex(0x393735)}, 4.5},  // dark on dark: lighter is nearer
        {rgbHex(0x7A5A10), {rgbHex(0x5E5444), rgbHex(0x2E2A22)}, 4.5},
        {rgbHex(0xD2141C), {white, rgbHex(0xD6D6D6)}, 4.5},
        {rgbHex(0x1E90FF), {rgbHex(0x1E90FF)}, 3.0},  // on its own colour
    };
    for (const Case& c : cases) {
        backdrop b;
        for (colorref x : c.behind)
            b.add(x);
        const colorref got = nearestPassingShade(c.text, b, c.needed);
        EXPECT_GE(worstContrast(got, b), c.needed) << hexText(c.text);
        EXPECT_EQ(hexText(got), hexText(walkedShade(c.text, b, c.needed))) << hexText(c.text);
    }

    // A colour that passes stays as it is.
    backdrop lcd;
    lcd.add(rgbHex(0xC9D0C3));
    EXPECT_EQ(nearestPassingShade(rgbHex(0x1C211D), lcd, 4.5), rgbHex(0x1C211D));

    // Nothing passes against black to white: the best of the colour, black and white.
    backdrop everything;
    everything.addGradient(black, white);
    EXPECT_EQ(nearestPassingShade(rgbHex(0x336699), everything, 3.0), rgbHex(0x336699));
    backdrop nearlyAll;
    nearlyAll.addGradient(rgbHex(0x101010), white);
    EXPECT_EQ(nearestPassingShade(rgbHex(0x336699), nearlyAll, 3.0), black);
}

}  // namespace
}  // namespace kalvora
