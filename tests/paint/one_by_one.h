// While it lives, painters fill every figure with a call of its own in the order drawn, as the
// tests of the figures' geometry and order read them; the grouped drawing is held against this.
#pragma once

#include "paint/painter.h"

namespace kalvora {

class figuresOneByOne {
  public:
    figuresOneByOne() : was(groupFigures) { groupFigures = false; }
    ~figuresOneByOne() { groupFigures = was; }
    figuresOneByOne(const figuresOneByOne&) = delete;
    figuresOneByOne& operator=(const figuresOneByOne&) = delete;

  private:
    bool was;
};

}  // namespace kalvora
