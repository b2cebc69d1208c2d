// The shell's side of the rate refresh (what a fetch is asked with, and the save when the rates
// changed) and the six conversion commands, which convert at the rates in use.
#include "core/calc.h"
#include "core/rates.h"
#include "core/settings.h"
#include "ui/app.h"

namespace kalvora {

void app::refresh(bool manual) {
    // The task reads nothing of the record but the copies made here, and saves through it.
    refresher.start(manual,
                    rateRequest{set->Truncgil, set->TCMB, set->Cached, dayText(sys.localTime())},
                    httpGet, [this] { save(); });
}

void app::convert(int n) {
    if (n < 0 || n > 5) return;
    const RatesPtr r = refresher.rates();
    // Pairs of commands per currency: the even one converts the foreign amount into lira, the
    // odd one lira into the foreign unit.
    static const char* const units[] = {"USD", "EURO", "gr altın"};
    const int pair = n / 2;
    const std::optional<Rat>* rate = nullptr;
    if (r) rate = pair == 0 ? &r->USD : pair == 1 ? &r->EUR : &r->GOLD;
    if (rate && rate->has_value()) {
        if (n % 2 == 0)
            calc->Convert(**rate, true, units[pair], "TL");
        else
            calc->Convert(**rate, false, "TL", units[pair]);
    } else if (pair == 2 && r && r->Ready()) {
        say("Altın fiyatı alınamadı. F5 ile yenileyiniz.");
    } else {
        say("Kurlar henüz alınamadı. F5 ile yenileyiniz.");
    }
}

}  // namespace kalvora
