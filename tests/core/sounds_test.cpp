#include "core/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kalvora {
namespace {

std::uint32_t le32(const wavImage& w, std::size_t at) {
    return w[at] | w[at + 1] << 8 | w[at + 2] << 16 | static_cast<std::uint32_t>(w[at + 3]) << 24;
}

std::vector<int> samplesOf(const wavImage& w) {
    std::vector<int> out;
    for (std::size_t i = 44; i + 1 < w.size(); i += 2)
        out.push_back(static_cast<std::int16_t>(w[i] | w[i + 1] << 8));
    return out;
}

// The 44-byte header for n samples at 44100 Hz, written out field by field.
std::string header(std::uint32_t n) {
    auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    std::string h = "RIFF" + u32(36 + 2 * n) + "WAVEfmt " + u32(16);
    h += std::string("\x01\x00\x01\x00", 4) + u32(44100) + u32(88200);
    h += std::string("\x02\x00\x10\x00", 4) + "data" + u32(2 * n);
    return h;
}

TEST(MakeWav, ClampsScalesAndTruncates) {
    wavImage w = makeWav({0, 2.0, -2.0, 1.0, -1.0, 0.5, -0.5, 0.99999, 1e-5, std::nan("")}, 8000);
    ASSERT_EQ(w.size(), 44u + 20);
    EXPECT_EQ(le32(w, 4), 36u + 20);
    EXPECT_EQ(le32(w, 24), 8000u);
    EXPECT_EQ(le32(w, 28), 16000u);
    EXPECT_EQ(le32(w, 40), 20u);
    EXPECT_EQ(samplesOf(w),
              (std::vector<int>{0, 32767, -32767, 32767, -32767, 16383, -16383, 32766, 0, 0}));
    EXPECT_EQ(makeWav({}, 44100).size(), 44u);
}

TEST(ClickWav, HeaderSizeAndPeak) {
    wavImage w = ClickWav();
    ASSERT_EQ(w.size(), 3572u);
    EXPECT_EQ(std::string(w.begin(), w.begin() + 44), header(1764));
    EXPECT_EQ(le32(w, 4), 3564u);
    EXPECT_EQ(le32(w, 40), 3528u);
    std::vector<int> s = samplesOf(w);
    int peak = 0;
    for (int v : s)
        peak = std::max(peak, std::abs(v));
    EXPECT_EQ(peak, 29490);
    EXPECT_EQ(s[0], 0);  // the attack starts from silence
    EXPECT_EQ(w, ClickWav());
}

// Sign changes between two sample indexes: about two per cycle of the note playing there.
int signChanges(const std::vector<int>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

TEST(EqualsWav, TwoNotesWithinBound) {
    wavImage w = EqualsWav();
    ASSERT_EQ(w.size(), 6218u);
    EXPECT_EQ(std::string(w.begin(), w.begin() + 44), header(3087));
    std::vector<int> s = samplesOf(w);
    EXPECT_EQ(s[0], 0);
    int peak = 0;
    for (int v : s)
        peak = std::max(peak, std::abs(v));
    EXPECT_LT(peak, 0.32 * 32767);
    EXPECT_GT(peak, 0.31 * 32767);
    // 22 ms of C6 (1046.5 Hz) and 22 ms of G6 (1568 Hz), away from the change at 28 ms.
    EXPECT_NEAR(signChanges(s, 220, 1190), 2 * 1046.5 * 0.022, 2);
    EXPECT_NEAR(signChanges(s, 1300, 2270), 2 * 1568 * 0.022, 2);
}

// A sample as the image stores it: clamped to [-1, 1], scaled by 32767, truncated toward zero.
int stored(double v) {
    return static_cast<int>(std::max(-1.0, std::min(1.0, v)) * 32767);
}

// Each sample of an image within one step of the value expected there, which absorbs the last
// bit of floating-point difference in the sines and exponentials.
void expectSamples(const std::vector<int>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    int wrong = 0;
    for (std::size_t i = 0; i < got.size() && wrong < 5; ++i)
        if (std::abs(got[i] - stored(want[i])) > 1) {
            ADD_FAILURE() << "sample " << i << ": " << got[i] << ", want " << stored(want[i]);
            ++wrong;
        }
}

TEST(ClickWav, EverySampleByTheFormula) {
    std::vector<double> want;
    std::uint32_t state = 7;
    for (int i = 0; i < 1764; ++i) {
        const double t = i / 44100.0;
        const double attack = std::min(1.0, t / 0.0003);
        const double tone = std::exp(-t / 0.009) * (0.7 * std::sin(7853.981633974483 * t) +
                                                    0.3 * std::sin(15707.963267948966 * t));
        state = state * 1664525u + 1013904223u;
        const double noise = static_cast<std::int32_t>(state) / 2147483647.0;
        want.push_back(attack * (tone + 0.6 * noise * std::exp(-t / 0.0015)));
    }
    double peak = 0;
    for (double v : want)
        peak = std::max(peak, std::abs(v));
    for (double& v : want)
        v *= 0.9 / peak;
    expectSamples(samplesOf(ClickWav()), want);
}

TEST(EqualsWav, EverySampleByTheFormula) {
    std::vector<double> want;
    for (int i = 0; i < 3087; ++i) {
        const double t = i / 44100.0;
        const double f = t <= 0.028 ? 1046.5 : 1568;
        const double fadeIn = std::min(1.0, t / 0.002);
        const double fadeOut = std::min(1.0, (0.07 - t) / 0.012);
        want.push_back(0.32 * fadeIn * fadeOut * std::sin(6.283185307179586 * f * t));
    }
    expectSamples(samplesOf(EqualsWav()), want);
}

}  // namespace
}  // namespace kalvora
