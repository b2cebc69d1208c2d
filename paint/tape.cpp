#include "paint/tape.h"

#include <cstddef>
#include <vector>

namespace kalvora {

namespace {

const std::string ellipsis = "\xE2\x80\xA6";

// A code point starts at byte 0 and at every byte that is not a UTF-8 continuation byte, so a
// stray continuation byte belongs to the code point before it, as the rule counts them.
bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The right ends of a text, found from its end so that a long text is never walked as a whole:
// at(j) is the byte where the last j code points begin.
class tails {
  public:
    explicit tails(std::string_view text) : text(text) { starts.push_back(text.size()); }
    // Whether the text has more than j code points.
    bool longerThan(std::size_t j) {
        while (starts.size() <= j + 1 && starts.back() > 0) {
            std::size_t i = starts.back() - 1;
            while (i > 0 && continuation(text[i]))
                --i;
            starts.push_back(i);
        }
        return starts.size() > j + 1 && starts[j] > 0;
    }
    // The count of code points, for a text known to have no more than j of them.
    std::size_t count() const { return starts.size() - 1; }
    std::string_view last(std::size_t j) const { return text.substr(starts[j]); }

  private:
    std::string_view text;
    std::vector<std::size_t> starts;  // starts[j]: where the last j code points begin
};

}  // namespace

std::string fitTape(surface& dc, std::string_view text, handle font, int width) {
    tails t(text);
    // The rule's pass k (k >= 1) leaves "…" and the last n - k - 1 code points, so its answer is
    // the first of the tape, "…" + last(n - 2), …, "…" + last(0) that fits, the last one
    // whatever. Texts are never narrower than a right end of theirs, so the whole tape is too
    // wide as soon as one right end is: growing right ends decide that without measuring a
    // long tape, and give the bound below which the kept end lies.
    std::size_t over = 0;  // no right end of this many code points or more fits beside "…"
    for (std::size_t m = 32;; m *= 2) {
        if (!t.longerThan(m)) {
            const std::size_t n = t.count();
            if (n <= 1 || dc.textWidth(text, font) <= width) return std::string(text);
            over = n - 1;  // the rule keeps at most n - 2 after its first pass
            break;
        }
        if (dc.textWidth(t.last(m), font) > width) {
            over = m;
            break;
        }
    }
    // The longest right end below the bound that fits beside "…": widths grow with the length
    // of the end, so a binary search finds it; none fitting leaves "…" alone (the one-character
    // stop).
    std::size_t fits = 0;
    while (over - fits > 1) {
        const std::size_t mid = fits + (over - fits) / 2;
        if (dc.textWidth(ellipsis + std::string(t.last(mid)), font) <= width)
            fits = mid;
        else
            over = mid;
    }
    return ellipsis + std::string(t.last(fits));
}

}  // namespace kalvora
