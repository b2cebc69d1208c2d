// The shell's fixture with what painting keeps between frames: every frame a test paints goes
// through the one cache, as the window's frames do.
#pragma once

#include <string>

#include "paint/paint_cache.h"
#include "tests/ui/shell_fixture.h"

namespace kalvora {

class paintShell : public shellTest {
  protected:
    paintCache cache;

    // A fresh start paints with an empty cache, as a new window does.
    void start(const std::string& ini = "", double dpi = 96) {
        shellTest::start(ini, dpi);
        cache = paintCache();
    }
};

}  // namespace kalvora
