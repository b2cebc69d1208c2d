// Painting, as far as it is built: the client area in the theme's background colour.
#include "paint.h"
#include "fake_surface.h"
#include "shell_fixture.h"

namespace kalvora {
namespace {

TEST_F(shellTest, PaintFillsTheClientAreaWithTheBody) {
    start("tema=Kış\r\n", 120);
    recordingSurface out;
    paint(*a, out, a->clientWidth(), a->clientHeight());
    EXPECT_EQ(out.calls,
              std::vector<std::string>{"fillRect 0 0 625 850 " + hexText(themes()[a->theme].Body)});
}

}  // namespace
}  // namespace kalvora
