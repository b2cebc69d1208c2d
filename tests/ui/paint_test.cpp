// Painting, as far as it is built: the client area in the theme's background colour.
#include "paint.h"
#include "shell_fixture.h"

namespace kalvora {
namespace {

class recordingSurface : public surface {
  public:
    std::vector<std::string> fills;
    void fillRect(int l, int t, int r, int b, std::uint32_t c) override {
        fills.push_back(std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) +
                        " " + std::to_string(b) + " " + std::to_string(c));
    }
};

TEST_F(shellTest, PaintFillsTheClientAreaWithTheBody) {
    start("tema=Kış\r\n", 120);
    recordingSurface out;
    paint(*a, out);
    EXPECT_EQ(out.fills,
              std::vector<std::string>{"0 0 625 850 " + std::to_string(themes()[a->theme].Body)});
}

}  // namespace
}  // namespace kalvora
