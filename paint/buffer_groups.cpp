/*
 * Greedily merges rectangles pair by pair: each starts as its own group, and after a merge the
 * scan starts over, until no pair's common bounds are cheap enough to share a buffer.
 */
#include "paint/buffer_groups.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace kalvora {

std::vector<std::vector<rect>> bufferGroups(const std::vector<rect>& areas) {
    struct group {
        rect bounds;
        long long area;  // of its rectangles, which a region keeps apart
        std::vector<rect> parts;
    };
    auto areaOf = [](const rect& r) {
        return static_cast<long long>(r.R - r.L) * static_cast<long long>(r.B - r.T);
    };
    std::vector<group> groups;
    for (const rect& r : areas)
        groups.push_back({r, areaOf(r), {r}});
    // Above maxBufferGroups the loop is skipped, so the count stays too high and the check below
    // returns all areas as one group.
    for (bool merged = groups.size() > 1 && groups.size() <= maxBufferGroups; merged;) {
        merged = false;
        for (std::size_t i = 0; i < groups.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < groups.size() && !merged; ++j) {
                const rect& p = groups[i].bounds;
                const rect& q = groups[j].bounds;
                const rect both{std::min(p.L, q.L), std::min(p.T, q.T), std::max(p.R, q.R),
                                std::max(p.B, q.B)};
                const long long held = groups[i].area + groups[j].area;
                // Two 100x100 squares side by side hold 20000, so the limit is 16384: a gap of 100
                // wastes 10000 and merges, a gap of 200 wastes 20000 and does not.
                if (areaOf(both) - held > std::min(held, bufferSlack)) continue;
                groups[i].bounds = both;
                groups[i].area = held;
                groups[i].parts.insert(groups[i].parts.end(), groups[j].parts.begin(),
                                       groups[j].parts.end());
                groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
    }
    if (groups.size() > maxBufferGroups) return {areas};  // one buffer for the region's bounds
    std::vector<std::vector<rect>> out;
    for (group& g : groups)
        out.push_back(std::move(g.parts));
    return out;
}

}  // namespace kalvora
