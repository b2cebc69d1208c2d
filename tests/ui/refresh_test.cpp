// The rate refresh on its real background thread, with the feeds answered by canned bodies, and
// the six conversion commands.
#include "core/rates.h"
#include "tests/ui/shell_fixture.h"

namespace kalvora {
namespace {

// The rate line expected after a failed fetch when no rates are stored. The texts a manual refresh
// leaves in Info are different ones.
constexpr const char* noRates = "Kurlar alınamadı. İnternet bağlantısını denetleyip F5'e basınız.";
// Holds no gold price, so a run started from this text has only dollar and euro rates until a
// fetch succeeds.
constexpr const char* cachedIni =
    "usd=30\r\neur=32\r\ntarih=2024-06-30 09:00:00\r\nkaynak=TCMB\r\n";

// Holding the feeds keeps the background fetch from finishing, so the waiting text can be checked
// without a race. The outcome shows in the window once deliverReports() has passed on what the
// thread posted.
TEST_F(shellTest, NoCacheNoNetwork) {
    feeds.truncgilError = feeds.tcmbError = "12029";
    start();
    feeds.hold();
    a->refresh(false);
    EXPECT_EQ(rateLine(), "Kurlar alınıyor…");  // nothing known yet
    feeds.release();
    deliverReports();
    EXPECT_EQ(rateLine(), noRates);
    EXPECT_EQ(a->refresher.rates(), nullptr);
    EXPECT_FALSE(sys.postsSoFar()[0].ok);
    EXPECT_EQ(ini(), "");  // nothing to save
    a->activate("cur0", true);
    EXPECT_EQ(a->calc->Info, "Kurlar henüz alınamadı. F5 ile yenileyiniz.");
}

// The same failure is run twice, first as a periodic fetch and then through F5. Only the manual
// one changes the rate line while it runs and leaves a message in Info.
TEST_F(shellTest, CachedRatesNoNetwork) {
    feeds.truncgilError = feeds.tcmbError = "12029";
    start(cachedIni);
    const std::string offline = rateLine();
    feeds.hold();
    a->refresh(false);
    EXPECT_EQ(rateLine(), offline);  // a periodic fetch does not announce itself
    feeds.release();
    deliverReports();
    EXPECT_EQ(rateLine(), offline);
    // Compares pointers: a failed fetch leaves the very set loaded at start-up in use.
    EXPECT_EQ(a->refresher.rates(), a->set->Cached);

    feeds.hold();
    a->activate("refresh", true);  // F5 says so until the fetch fails
    EXPECT_EQ(rateLine(), "Kurlar alınıyor…");
    feeds.release();
    deliverReports();
    EXPECT_EQ(rateLine(), offline);
    EXPECT_EQ(a->calc->Info, "Kurlar alınamadı. Son alınan kurlar kullanılıyor.");
    // A failure writes nothing, so the file still matches the starting text byte for byte.
    EXPECT_EQ(ini(), cachedIni);

    a->activate("1", true);
    a->activate("cur0", true);  // converts offline at the cached rate
    EXPECT_EQ(display(), "30");
}

TEST_F(shellTest, FirstFetchSavesLaterEqualOnesDoNot) {
    start(cachedIni);
    a->refresh(true);
    deliverReports();
    EXPECT_EQ(a->calc->Info, "Kurlar güncellendi.");
    ASSERT_NE(a->refresher.rates(), nullptr);
    EXPECT_FALSE(a->refresher.rates()->Cached);
    // The screen shows four decimals for currencies and two for gold, while the file keeps six:
    // 34,1234 on the line is saved as 34.123400.
    EXPECT_EQ(rateLine(), "USD 34,1234   EURO 37,5000   GR ALTIN 3.456,78   · 01.07 14:05");
    EXPECT_TRUE(iniHas("usd=34.123400"));
    EXPECT_TRUE(iniHas("altin=3456.780000"));
    EXPECT_TRUE(iniHas("kaynak=Truncgil Finans"));

    // The same date and values again: the file is not rewritten.
    std::ofstream(iniPath(), std::ios::binary) << "dokunulmadı\r\n";
    a->refresh(false);
    deliverReports();
    EXPECT_EQ(ini(), "dokunulmadı\r\n");
    // A new value is saved.
    feeds.truncgil =
        std::string(truncgilBody).replace(std::string(truncgilBody).find("37,5"), 4, "37,6");
    // The euro figure alone going from 37,5 to 37,6 is enough to cause a save.
    a->refresh(false);
    deliverReports();
    EXPECT_TRUE(iniHas("eur=37.600000"));
}

// One failed source does not fail the fetch: the report is still ok, and both gold conversions
// refuse with a message while the dollar converts.
TEST_F(shellTest, TcmbFallbackHasNoGold) {
    feeds.truncgilError = "HTTP 503";
    start();
    a->refresh(false);
    deliverReports();
    EXPECT_TRUE(sys.postsSoFar()[0].ok);
    EXPECT_TRUE(iniHas("kaynak=TCMB"));
    EXPECT_EQ(ini().find("altin="), std::string::npos);
    a->activate("cur4", true);
    EXPECT_EQ(a->calc->Info, "Altın fiyatı alınamadı. F5 ile yenileyiniz.");
    a->activate("cur5", true);
    EXPECT_EQ(a->calc->Info, "Altın fiyatı alınamadı. F5 ile yenileyiniz.");
    a->activate("2", true);
    a->activate("cur0", true);
    EXPECT_EQ(display(), "65,8");  // 2 × 32,9
}

// The offline line must carry the time of the live rates, 01.07 14:05, and not that of the older
// set read from the file.
TEST_F(shellTest, FailureAfterSuccessKeepsTheLiveRatesOffline) {
    start(cachedIni);
    a->refresh(false);
    deliverReports();
    RatesPtr live = a->refresher.rates();
    feeds.truncgilError = feeds.tcmbError = "10060";
    a->refresh(false);
    deliverReports();
    EXPECT_EQ(a->refresher.rates(), live);
    EXPECT_EQ(rateLine(),
              "USD 34,1234   EURO 37,5000   GR ALTIN 3.456,78   (çevrimdışı, son: 01.07 14:05)");
}

// Starts without a cache, so the first failure has nothing to fall back on. After one success, the
// rates fetched in this run are what the next failure falls back on.
TEST_F(shellTest, AManualFailureSaysWhetherOlderRatesStandIn) {
    feeds.truncgilError = feeds.tcmbError = "12029";
    start();
    a->activate("refresh", true);
    deliverReports();
    EXPECT_EQ(a->calc->Info, "Kurlar alınamadı. Kayıtlı kur yok.");
    EXPECT_EQ(rateLine(), noRates);

    feeds.truncgilError.clear();
    a->activate("refresh", true);
    deliverReports();
    EXPECT_EQ(a->calc->Info, "Kurlar güncellendi.");
    feeds.truncgilError = "12029";
    a->activate("refresh", true);
    deliverReports();
    EXPECT_EQ(a->calc->Info, "Kurlar alınamadı. Son alınan kurlar kullanılıyor.");
}

// The feeds are held so that the first fetch is surely still running when the second F5 and the
// timer ask. Both are dropped, not queued.
TEST_F(shellTest, SecondRequestWhileFetchingIsDropped) {
    start();
    feeds.hold();
    a->activate("refresh", true);
    a->activate("refresh", true);
    a->onTimer(rateTimer);
    feeds.release();
    deliverReports();
    // Destroying the window object before counting means a fetch started late could not slip past
    // the checks.
    a.reset();  // waits for the task
    EXPECT_EQ(feeds.calls(), 1);
    EXPECT_EQ(sys.postsSoFar().size(), 1u);
    EXPECT_TRUE(sys.postsSoFar()[0].manual);
}

TEST_F(shellTest, WindowKeepsWorkingAndSavingWhileAFetchStalls) {
    start();
    feeds.hold();
    a->refresh(false);
    type("12+7=");
    EXPECT_EQ(display(), "19");
    a->setTheme(themeIndex("Zebra"));  // saved at once, without the rates still on their way
    EXPECT_TRUE(iniHas("tema=Zebra"));
    EXPECT_EQ(ini().find("usd="), std::string::npos);
    feeds.release();
    deliverReports();
    // The task's save carries the theme chosen meanwhile and the new rates.
    EXPECT_TRUE(iniHas("tema=Zebra"));
    EXPECT_TRUE(iniHas("usd=34.123400"));
}

TEST_F(shellTest, ConversionCommands) {
    struct Case {
        const char* typed;
        const char* id;
        const char* display;
        const char* info;
    };
    // Even commands multiply by the rate and odd ones divide: 1000 / 34,1234 gives 29,3054, and 5
    // / 3456,78 = 0,00144… is shown as 0,0014.
    const Case cases[] = {
        {"100", "cur0", "3.412,34", "100 USD = 3.412,34 TL"},
        {"1000", "cur1", "29,3054", "1.000 TL = 29,3054 USD"},
        {"2", "cur2", "75", "2 EURO = 75 TL"},
        {"75", "cur3", "2", "75 TL = 2 EURO"},
        {"2", "cur4", "6.913,56", "2 gr altın = 6.913,56 TL"},
        {"5", "cur5", "0,0014", "5 TL = 0,0014 gr altın"},
    };
    start();
    a->refresh(false);
    deliverReports();
    for (const Case& c : cases) {
        // Clears the previous result, so each case starts from its own typed amount.
        a->activate("ac", true);
        type(c.typed);
        a->activate(c.id, true);
        EXPECT_EQ(display(), c.display) << c.id;
        EXPECT_EQ(a->calc->Info, c.info) << c.id;
    }
}

// Missing rates are reported even though the division by zero has already left an error on the
// calculator.
TEST_F(shellTest, NoRatesMessageEvenInTheErrorState) {
    start();
    type("1/0=");
    ASSERT_FALSE(a->calc->Err.empty());
    a->convert(3);
    EXPECT_EQ(a->calc->Info, "Kurlar henüz alınamadı. F5 ile yenileyiniz.");
}

}  // namespace
}  // namespace kalvora
