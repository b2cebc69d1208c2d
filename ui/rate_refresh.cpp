#include "ui/rate_refresh.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <system_error>
#include <utility>

namespace kalvora {

rateRefresh::rateRefresh(platform& p) : sys(p) {}

rateRefresh::~rateRefresh() {
    join();
}

void rateRefresh::join() {
    if (task.joinable()) task.join();
}

std::string dayText(const std::tm& local) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", std::clamp(local.tm_year + 1900, 0, 9999),
                  std::clamp(local.tm_mon + 1, 1, 12), std::clamp(local.tm_mday, 1, 31));
    return text;
}

void rateRefresh::useCached(const RatesPtr& cached, const std::string& today) {
    std::lock_guard<std::mutex> lock(mu);
    current = cached;
    line = rateText(cached, "", today);
}

void rateRefresh::start(bool manual, rateRequest request, HttpGet get,
                        std::function<void()> changed) {
    {
        std::lock_guard<std::mutex> lock(mu);
        if (fetching) return;
        fetching = true;
        if (manual || !current) line = "Kurlar alınıyor…";
    }
    // The previous task has already cleared fetching, so at most its save and its post remain.
    join();
    try {
        task = std::thread([this, manual, request = std::move(request), get = std::move(get),
                            changed = std::move(changed)] { run(manual, request, get, changed); });
    } catch (const std::system_error&) {
        // No thread for the fetch: leave the rates as they are and say so on the rate line.
        std::lock_guard<std::mutex> lock(mu);
        fetching = false;
        line = rateText(current, "no thread for the fetch", request.today);
    }
}

void rateRefresh::run(bool manual, const rateRequest& request, const HttpGet& get,
                      const std::function<void()>& changed) {
    RatesResult got;
    try {
        // No lock held: this may take many seconds.
        got = FetchRates(get, request.truncgil, request.tcmb);
    } catch (const std::exception& e) {
        // An exception must not leave the thread (it would end the program): a failed fetch.
        got = RatesResult{nullptr, e.what()};
    }
    const bool ok = got.rates != nullptr && got.error.empty();
    bool differ = false;
    {
        std::lock_guard<std::mutex> lock(mu);
        fetching = false;
        if (ok) {
            differ = !sameRates(current, got.rates);
            current = got.rates;
        } else if ((!current || current->Cached) && request.cached) {
            // Rates fetched earlier in this run stay in use; otherwise the file's rates.
            current = request.cached;
        }
        // The rate line only tells whether there was an error, so a failure always passes one.
        line = rateText(current,
                        ok                  ? ""
                        : got.error.empty() ? "fetch failed"
                                            : got.error,
                        request.today);
    }
    if (differ && changed) changed();
    sys.postRatesReported(manual, ok);
}

rateState rateRefresh::state() const {
    std::lock_guard<std::mutex> lock(mu);
    return {current, line, fetching};
}

RatesPtr rateRefresh::rates() const {
    std::lock_guard<std::mutex> lock(mu);
    return current;
}

std::string rateRefresh::rateMsg() const {
    std::lock_guard<std::mutex> lock(mu);
    return line;
}

bool rateRefresh::loading() const {
    std::lock_guard<std::mutex> lock(mu);
    return fetching;
}

void rateRefresh::setRateMsg(std::string text) {
    std::lock_guard<std::mutex> lock(mu);
    line = std::move(text);
}

}  // namespace kalvora
