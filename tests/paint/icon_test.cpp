// The painted substitute icon: where body, display strip and keys land for sizes that are and
// are not multiples of 16, and the mask that matches the body.
#include "paint/icon.h"

#include <gtest/gtest.h>

#include "tests/paint/fake_surface.h"

namespace kalvora {
namespace {

TEST(Icon, PictureAndMaskAtEachSize) {
    struct Case {
        int z;
        const char *body, *display, *firstKey, *orangeKey, *lastKey;
    };
    const Case cases[] = {
        {32, "4 0 28 32 8", "8 4 24 12", "8 16 12 20", "8 28 12 32", "20 28 24 32"},
        {16, "2 0 14 16 4", "4 2 12 6", "4 8 6 10", "4 14 6 16", "10 14 12 16"},
        // Not a multiple of 16: the unit rounds down and the keys stay in the left half.
        {24, "2 0 22 24 4", "4 2 20 6", "4 8 6 10", "4 14 6 16", "10 14 12 16"},
        {48, "6 0 42 48 12", "12 6 36 18", "12 24 18 30", "12 42 18 48", "30 42 36 48"},
        {8, "2 0 6 8 4", "4 2 4 6", "4 8 6 10", "4 14 6 16", "10 14 12 16"},      // u stays 1
        {31, "2 0 29 31 4", "4 2 27 6", "4 8 6 10", "4 14 6 16", "10 14 12 16"},  // 31 / 16 is 1
        {256, "32 0 224 256 64", "64 32 192 96", "64 128 96 160", "64 224 96 256",
         "160 224 192 256"},
    };
    for (const Case& c : cases) {
        const std::string z = std::to_string(c.z);
        recordingSurface color, mask;
        drawIconColor(color, c.z);
        drawIconMask(mask, c.z);
        ASSERT_EQ(color.calls.size(), 12u) << c.z;
        EXPECT_EQ(color.calls[0], "fillRect 0 0 " + z + " " + z + " #000000");
        EXPECT_EQ(color.calls[1], "fillRound " + std::string(c.body) + " #4B4844 #2B2B2D");
        EXPECT_EQ(color.calls[2], "fillRect " + std::string(c.display) + " #C9D0C3");
        EXPECT_EQ(color.calls[3], "fillRect " + std::string(c.firstKey) + " #A49C91");
        EXPECT_EQ(color.calls[9], "fillRect " + std::string(c.orangeKey) + " #E8701C");
        EXPECT_EQ(color.calls[11], "fillRect " + std::string(c.lastKey) + " #A49C91");
        for (int k : {4, 5, 6, 7, 8, 10})
            EXPECT_NE(color.calls[k].find("#A49C91"), std::string::npos) << c.z << " key " << k;
        EXPECT_EQ(mask.calls, (std::vector<std::string>{
                                  "fillRect 0 0 " + z + " " + z + " #FFFFFF",
                                  "fillRound " + std::string(c.body) + " #000000 #000000"}));
    }
}

}  // namespace
}  // namespace kalvora
