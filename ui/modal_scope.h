// Marks the application record modal (app::modal) while a menu or a message box of the program
// is open, in either window. A menu or box opened from inside another one's loop (by a message
// that loop dispatched) would nest without end, so none opens then: callers check app::modal
// first.
#pragma once

#include "ui/app.h"

namespace kalvora {

class modalScope {
  public:
    explicit modalScope(app& a) : a_(a) { a_.modal = true; }
    ~modalScope() { a_.modal = false; }
    modalScope(const modalScope&) = delete;
    modalScope& operator=(const modalScope&) = delete;

  private:
    app& a_;
};

}  // namespace kalvora
