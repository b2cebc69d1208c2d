// The rates in use and their refresh on a background task. The object owns what the task shares
// with the main thread (the rates, the rate line, whether a fetch runs), the lock that guards
// them and the task itself. The main thread starts a fetch and reads the state; the task fetches
// without holding the lock, publishes what it got, has the settings saved when the rates changed
// and reports back only by posting the completion message. It never touches the calculator.
#pragma once

#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "core/http.h"
#include "core/rates.h"
#include "ui/platform.h"

namespace kalvora {

// What one fetch needs, copied on the main thread when it starts: the feeds' addresses, the
// rates of the settings file, which stand in when the fetch fails, and the local date, against
// which the rate line tells old rates (rateText).
struct rateRequest {
    std::string truncgil;
    std::string tcmb;
    RatesPtr cached;
    std::string today;  // "YYYY-MM-DD"
};

// "YYYY-MM-DD" of a local time, as rateText takes today's date.
std::string dayText(const std::tm& local);

// The three shared fields, read together.
struct rateState {
    RatesPtr rates;
    std::string rateMsg;
    bool loading = false;
};

class rateRefresh {
  public:
    explicit rateRefresh(platform& sys);
    // Waits for a running task.
    ~rateRefresh();
    rateRefresh(const rateRefresh&) = delete;
    rateRefresh& operator=(const rateRefresh&) = delete;

    // Before any fetch: the cached rates are the ones in use, with their rate line (today as
    // dayText gives it).
    void useCached(const RatesPtr& cached, const std::string& today);

    // Starts a fetch with get, unless one runs: a request while a fetch runs is dropped, not
    // queued, and the running one reports with its own flag. manual is true when the user asked.
    // The rate line says "Kurlar alınıyor…" while a manual fetch runs, or any fetch while no
    // rates are known. changed runs on the task's thread when the fetch brought other rates.
    void start(bool manual, rateRequest request, HttpGet get, std::function<void()> changed);

    // Waits until no task runs.
    void join();

    // The state, each read under the lock; state() reads all three at one moment.
    rateState state() const;
    RatesPtr rates() const;       // never changed once published, only replaced
    std::string rateMsg() const;  // the rate line under the display
    bool loading() const;         // a rate fetch is running
    // Replaces the rate line (what a frame shows); the next fetch writes its own.
    void setRateMsg(std::string text);

  private:
    void run(bool manual, const rateRequest& request, const HttpGet& get,
             const std::function<void()>& changed);

    platform& sys;
    mutable std::mutex mu;  // held only to read or write the three fields below
    RatesPtr current;
    std::string line;
    bool fetching = false;
    std::thread task;  // the current or last task
};

}  // namespace kalvora
