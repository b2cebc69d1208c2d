/*
 * Copies the application record into a windowView in one pass: the look first, then the display,
 * then one keyView per button in list order. The refresher's state is taken once, so the rate line
 * and the availability of the keys come from the same snapshot.
 */
#include "ui/window_view.h"

#include <optional>

#include "core/calc.h"
#include "core/rates.h"
#include "ui/app.h"

namespace kalvora {

namespace {

// Whether button b can act now: no key while a menu or the message box has the input, not
// "refresh" while a fetch runs (a second request is dropped), no currency key while its rate is
// missing.
bool available(const app& a, const button& b, const rateState& rates) {
    if (a.modal) return false;
    if (b.ID == "refresh") return !rates.loading;
    if (b.ID.size() == 4 && b.ID.compare(0, 3, "cur") == 0) {
        if (!rates.rates) return false;
        // Two neighbouring digits share a rate: 0 and 1 give pair 0 (USD), 2 and 3 give pair 1
        // (EUR), and higher digits fall to GOLD, as 5 / 2 = 2.
        const int pair = (b.ID[3] - '0') / 2;
        const Rates& r = *rates.rates;
        return (pair == 0 ? r.USD : pair == 1 ? r.EUR : r.GOLD).has_value();
    }
    return true;
}

void viewLook(const app& a, windowView& v) {
    v.theme = a.looks.theme;
    v.look = a.looks.look();
    v.contrast = a.looks.contrast;
    v.font_ = a.looks.font_;
    v.btnStyle = a.looks.btnStyle;
    v.depth = a.looks.depth;
    v.handFace = a.looks.handFace();
    v.dpi = a.dpi;
    v.width = a.clientWidth();
    v.height = a.clientHeight();
}

void viewDisplay(const app& a, windowView& v, std::string rateMsg) {
    // The calculator is dereferenced unchecked, so a.calc must be set before a view is built.
    const Calc& calc = *a.calc;
    v.memory = !calc.Mem.is_zero();
    v.grandTotal = !calc.GT.is_zero();
    v.error = !calc.Err.empty();
    v.decimals = calc.Decimals;
    v.rounding = calc.Rounding;
    v.mode = modeMark(calc.Decimals, calc.Rounding);
    v.tape = calc.Tape();
    v.number = calc.Display();
    v.status = calc.Info;
    v.rate = std::move(rateMsg);
}

}  // namespace

// The qualification is needed because this member hides the free function of the same name.
int windowView::s(double units) const {
    return kalvora::s(units, dpi);
}

windowView viewOf(const app& a) {
    windowView v;
    viewLook(a, v);
    rateState rates = a.refresher.state();
    // Only the message is moved out; loading and the rates stay intact for the loop below.
    viewDisplay(a, v, std::move(rates.rateMsg));
    v.keys.reserve(a.btnList.size());
    for (std::size_t i = 0; i < a.btnList.size(); ++i) {
        const int k = static_cast<int>(i);
        keyView key{a.btnList[i]};
        key.hover = k == a.pointer.hover;
        key.down = a.pointer.down(k);
        key.unavailable = !available(a, key.key, rates);
        v.keys.push_back(std::move(key));
    }
    v.tip = a.pointer.tip;
    v.ring = a.pointer.ring(a.btnList.size());
    v.focus = a.pointer.cuedFocus(a.btnList.size());
    return v;
}

}  // namespace kalvora
