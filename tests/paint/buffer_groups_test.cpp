// Which rectangles of an update region share a back buffer: those whose common bounds waste no
// more than they hold and no more than 16,384 pixels, merged again and again as the bounds grow;
// the others apart; a region of more than 64 pieces through one buffer.
#include "paint/buffer_groups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kalvora {
namespace {

// Rectangles of one pixel, 100 pixels apart in a row: no two are worth one buffer.
std::vector<rect> scattered(int n) {
    std::vector<rect> out;
    for (int i = 0; i < n; ++i)
        out.push_back({100 * i, 0, 100 * i + 1, 1});
    return out;
}

std::vector<std::vector<int>> eachAlone(int n) {
    std::vector<std::vector<int>> out;
    for (int i = 0; i < n; ++i)
        out.push_back({i});
    return out;
}

std::vector<std::vector<int>> allTogether(int n) {
    std::vector<int> all;
    for (int i = 0; i < n; ++i)
        all.push_back(i);
    return {all};
}

std::string text(const std::vector<std::vector<rect>>& groups) {
    std::string out;
    for (const std::vector<rect>& g : groups) {
        out += "{";
        for (const rect& r : g)
            out += " " + std::to_string(r.L) + "," + std::to_string(r.T) + "," +
                   std::to_string(r.R) + "," + std::to_string(r.B);
        out += " }";
    }
    return out;
}

TEST(BufferGroups, MergeWhatWastesLittleAndKeepTheRestApart) {
    struct Case {
        const char* what;
        std::vector<rect> areas;
        std::vector<std::vector<int>> groups;  // indexes into areas, in the order painted
    };
    const Case cases[] = {
        {"an empty region", {}, {}},
        {"one rectangle", {{5, 5, 20, 20}}, {{0}}},
        {"the display and a key", {{36, 98, 462, 168}, {97, 336, 166, 392}}, {{0}, {1}}},
        {"side by side, nothing wasted", {{0, 0, 100, 50}, {100, 0, 200, 50}}, {{0, 1}}},
        {"overlapping", {{0, 0, 100, 100}, {50, 50, 150, 150}}, {{0, 1}}},
        // Small ones: the waste may reach what they hold, not beyond.
        {"waste equal to what they hold", {{0, 0, 10, 10}, {30, 0, 40, 10}}, {{0, 1}}},
        {"waste a row more than they hold", {{0, 0, 10, 10}, {31, 0, 41, 10}}, {{0}, {1}}},
        // Large ones: the waste may reach 16,384 pixels, not beyond.
        {"waste of 16,384 pixels", {{0, 0, 200, 256}, {264, 0, 464, 256}}, {{0, 1}}},
        {"waste of 16,640 pixels", {{0, 0, 200, 256}, {265, 0, 465, 256}}, {{0}, {1}}},
        // The first and the last are too far apart alone; the middle one joins the first, and
        // their bounds then take in the last.
        {"a bridge between two",
         {{0, 0, 100, 100}, {300, 0, 400, 100}, {100, 0, 300, 100}},
         {{0, 2, 1}}},
        {"a later one joins an earlier group",
         {{0, 0, 100, 100}, {1000, 1000, 1010, 1010}, {100, 0, 200, 100}},
         {{0, 2}, {1}}},
        {"64 pieces apart", scattered(64), eachAlone(64)},
        {"65 pieces: one buffer", scattered(65), allTogether(65)},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<rect>> want;
        for (const std::vector<int>& g : c.groups) {
            want.emplace_back();
            for (int i : g)
                want.back().push_back(c.areas[static_cast<std::size_t>(i)]);
        }
        EXPECT_EQ(text(bufferGroups(c.areas)), text(want)) << c.what;
    }
}

}  // namespace
}  // namespace kalvora
