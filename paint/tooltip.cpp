#include "paint/tooltip.h"

#include <algorithm>

#include "core/keys.h"
#include "paint/fonts.h"

namespace kalvora {

handle tipFont(paintCache& cache, surface& dc) {
    return font(cache, dc, "Segoe UI", 11, 400);
}

std::vector<std::string> wrapText(std::string_view text, int maxWidth,
                                  const std::function<int(std::string_view)>& width) {
    if (width(text) <= maxWidth) return {std::string(text)};
    // The words in order; runs of spaces only separate them.
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    // Each line takes words while it still fits; a line is measured whole, not added up from its
    // words, so that it is as wide as it will be drawn.
    std::vector<std::string> lines;
    std::string line;
    for (std::string_view word : words) {
        std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (!line.empty() && width(longer) > maxWidth) {
            lines.push_back(line);
            line = std::string(word);
        } else {
            line = std::move(longer);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

tipLayout layTip(const windowView& v, paintCache& cache, surface& dc, int tip, int W, int H) {
    tipLayout out;
    if (tip < 0 || tip >= static_cast<int>(v.keys.size())) return out;
    const button& b = v.keys[static_cast<std::size_t>(tip)].key;
    const std::string_view text = tipText(b.ID);
    if (text.empty()) return out;
    const handle f = tipFont(cache, dc);
    const auto width = [&](std::string_view s) { return dc.textWidth(s, f); };
    const int padding = v.s(16), margin = v.s(4);
    out.lines = wrapText(text, W - margin - margin - padding, width);
    int widest = 0;
    for (const std::string& line : out.lines)
        widest = std::max(widest, width(line));
    // One line is s(24) high; every further line adds a pitch of s(15).
    out.pitch = v.s(15);
    const int bw = widest + padding;
    const int bh = v.s(24) + static_cast<int>(out.lines.size() - 1) * out.pitch;
    int x = (b.rc.L + b.rc.R) / 2 - bw / 2;
    int y = b.rc.B + v.s(8);
    if (y + bh > H - margin) y = b.rc.T - bh - v.s(6);  // no room below: above the button
    x = std::max(x, margin);
    if (x + bw > W - margin) x = W - margin - bw;  // the right edge wins over the left
    // A box too tall for either side still stays inside: the bottom edge, then the top, wins.
    y = std::max(std::min(y, H - margin - bh), margin);
    out.box = {x, y, x + bw, y + bh};
    return out;
}

}  // namespace kalvora
