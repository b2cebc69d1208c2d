// The rate refresh on a background task and the six conversion commands. The task shares only
// rates, rateMsg and loading with the main thread, each touched under mu for a moment; it never
// touches the calculator, and reports back only by posting the completion message.
#include <exception>
#include <system_error>

#include "app.h"
#include "calc.h"
#include "rates.h"
#include "settings.h"

namespace kalvora {

void app::refresh(bool manual) {
    {
        std::lock_guard<std::mutex> lock(mu);
        // A request while a fetch runs is dropped, not queued; the running one reports with its
        // own flag.
        if (loading) return;
        loading = true;
        if (manual || !rates) rateMsg = "Kurlar alınıyor…";
    }
    // The previous task has already cleared loading, so at most its save and its post remain.
    if (task.joinable()) task.join();
    try {
        task = std::thread([this, manual] { rateTask(manual); });
    } catch (const std::system_error&) {
        // No thread for the fetch: leave the rates as they are and say so on the rate line.
        std::lock_guard<std::mutex> lock(mu);
        loading = false;
        rateMsg = rateText(rates, "no thread for the fetch");
    }
}

void app::rateTask(bool manual) {
    RatesResult got;
    std::string truncgil, tcmb;
    {
        std::lock_guard<std::mutex> lock(mu);
        truncgil = set->Truncgil;
        tcmb = set->TCMB;
    }
    try {
        got = FetchRates(httpGet, truncgil, tcmb);  // no lock held: this may take many seconds
    } catch (const std::exception& e) {
        // An exception must not leave the thread (it would end the program): a failed fetch.
        got = RatesResult{nullptr, e.what()};
    }
    const bool ok = got.rates != nullptr && got.error.empty();
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(mu);
        loading = false;
        if (ok) {
            changed = !sameRates(rates, got.rates);
            rates = got.rates;
        } else if ((!rates || rates->Cached) && set->Cached) {
            // Rates fetched earlier in this run stay in use; otherwise the file's rates.
            rates = set->Cached;
        }
        // The rate line only tells whether there was an error, so a failure always passes one.
        rateMsg = rateText(rates, ok ? "" : got.error.empty() ? "fetch failed" : got.error);
    }
    if (changed) save();
    sys.postRatesReported(manual, ok);
}

void app::convert(int n) {
    if (n < 0 || n > 5) return;
    RatesPtr r;
    {
        std::lock_guard<std::mutex> lock(mu);
        r = rates;
    }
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
        calc->Info = "Altın fiyatı alınamadı. F5 ile yenileyiniz.";
    } else {
        calc->Info = "Kurlar henüz alınamadı. F5 ile yenileyiniz.";
    }
}

}  // namespace kalvora
