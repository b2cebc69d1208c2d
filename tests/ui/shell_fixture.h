// A fresh application for every test: the recording platform, a settings file of its own in a
// temporary folder, a rate getter that answers from canned bodies (and can be held back to keep
// a fetch running), and small helpers to press keys and read the file back.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/calc.h"
#include "core/keys.h"
#include "core/settings.h"
#include "core/themes.h"
#include "tests/ui/fake_platform.h"
#include "ui/app.h"

namespace kalvora {

// Feed bodies small enough to read at a glance.
inline const char* const truncgilBody =
    R"({"Update_Date":"2024-07-01 14:05:09","USD":{"Selling":"34,1234"},)"
    R"("EUR":{"Selling":"37,5"},"GRA":{"Selling":"3.456,78"}})";
inline const char* const tcmbBody =
    R"(<?xml version="1.0" encoding="UTF-8"?><Tarih_Date Date="07/01/2024">)"
    R"(<Currency Kod="USD"><ForexSelling>32.9000</ForexSelling></Currency>)"
    R"(<Currency Kod="EUR"><ForexSelling>35.2500</ForexSelling></Currency></Tarih_Date>)";

// Answers GETs by the address's path: the Truncgil and TCMB bodies, or an error per feed. While
// held, every call waits until release(), so a test can look at the state of a running fetch.
class fakeFeeds {
  public:
    std::string truncgil = truncgilBody;  // body, or an error when truncgilError is set
    std::string truncgilError;
    std::string tcmb = tcmbBody;
    std::string tcmbError;

    void hold() {
        std::lock_guard<std::mutex> lock(mu);
        held = true;
    }
    void release() {
        std::lock_guard<std::mutex> lock(mu);
        held = false;
        cv.notify_all();
    }
    int calls() const { return count.load(); }

    HttpGet getter() {
        return [this](const std::string& url) {
            ++count;
            std::unique_lock<std::mutex> lock(mu);
            cv.wait(lock, [&] { return !held; });
            if (url.find("/v4/today.json") != std::string::npos)
                return truncgilError.empty() ? HttpResult{truncgil, ""}
                                             : HttpResult{"", truncgilError};
            if (url.find("/kurlar/today.xml") != std::string::npos)
                return tcmbError.empty() ? HttpResult{tcmb, ""} : HttpResult{"", tcmbError};
            return HttpResult{"", "unexpected address " + url};
        };
    }

  private:
    std::atomic<int> count{0};
    std::mutex mu;
    std::condition_variable cv;
    bool held = false;
};

class shellTest : public ::testing::Test {
  protected:
    fakePlatform sys;
    fakeFeeds feeds;
    std::filesystem::path dir;
    std::unique_ptr<app> a;

    shellTest() {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() /
              ("kalvora-ui-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
    }
    ~shellTest() override {
        feeds.release();  // a failed test may leave a fetch held
        a.reset();        // waits for a rate task still running
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::string iniPath() const { return (dir / "Kalvora.ini").string(); }

    // Settings as LoadSettings would give them for this file's text.
    Settings settingsFrom(const std::string& text) {
        std::ofstream(iniPath(), std::ios::binary) << text;
        return LoadSettingsFrom(iniPath());
    }

    // Start-up up to the shown window: state, keys at the dpi, the season.
    void start(const std::string& ini = "", double dpi = 96) {
        a = std::make_unique<app>(sys);
        a->httpGet = feeds.getter();
        a->initState(settingsFrom(ini));
        a->initKeys(dpi);
        a->applyStartSeason();
        sys.clear();
    }

    // The settings file as written, or "" when there is none.
    std::string ini() const {
        std::ifstream in(iniPath(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool iniHas(const std::string& line) const {
        return ("\r\n" + ini()).find("\r\n" + line + "\r\n") != std::string::npos;
    }

    // Waits for the rate task to report and hands the report to the window, as the message
    // loop would.
    void deliverReports(std::size_t n = 1) {
        ASSERT_TRUE(sys.waitForPosts(delivered + n));
        auto posts = sys.postsSoFar();
        for (; delivered < posts.size(); ++delivered)
            a->onRatesReported(posts[delivered].manual, posts[delivered].ok);
    }
    std::size_t delivered = 0;  // reports handed to the window so far

    std::string rateLine() { return a->refresher.rateMsg(); }

    void type(const std::string& keys) {
        for (unsigned char c : keys)
            a->onChar(c);
    }
    std::string display() const { return a->calc->Display(); }

    int button(const std::string& id) const { return index(a->btnList, id); }
    // A point in the middle of a button's face.
    std::pair<int, int> centre(const std::string& id) const {
        const rect& r = a->btnList[button(id)].rc;
        return {(r.L + r.R) / 2, (r.T + r.B) / 2};
    }
    void click(const std::string& id) {
        auto [x, y] = centre(id);
        a->onLButtonDown(x, y);
        a->onLButtonUp(x, y);
    }
    const std::string& themeName() const { return themes()[a->looks.theme].Name; }
};

}  // namespace kalvora
