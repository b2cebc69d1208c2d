#include "sounds.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kalvora
