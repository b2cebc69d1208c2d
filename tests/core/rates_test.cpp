/*
 * Checks the path from a feed's answer to the line on the display: parseNumber reads one price,
 * parseTruncgil and parseTCMB turn a JSON or XML body into Rates, FetchRates picks a feed,
 * sameRates compares two results and rateText words them. Prices are compared as exact fractions,
 * so a loss of digits on the way shows up. Failures come back as an error string beside an empty
 * value. No network is used: FakeGetter answers requests from a table, and bodies come from
 * fixture files, literals or small builders.
 */
#include "core/rates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kalvora {
namespace {

// Binary mode keeps the file's own line ends, and u8path reads the directory name as UTF-8 on
// Windows too. A missing file is recorded as a failure and yields an empty body.
std::string fixture(const char* name) {
    std::ifstream in(std::filesystem::u8path(KALVORA_FEED_FIXTURES) / name, std::ios::binary);
    EXPECT_TRUE(in.is_open()) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lets an empty optional be compared as the word none instead of being dereferenced.
std::string fraction(const std::optional<Rat>& x) {
    return x ? FractionText(*x) : "none";
}

TEST(ParseNumber, ReadsBothFeedsForms) {
    struct Case {
        const char* raw;
        const char* value;
    };
    // A comma marks the Turkish form: dots are grouping and go, the comma becomes the decimal
    // point, so 1.234,56 is 123456/100 = 30864/25. Without a comma the dot is already the decimal
    // point. Spaces and quotes around the number are stripped, doubled quotes too. The last case
    // has 20 decimals, more than a double can carry.
    const Case cases[] = {
        {"34,1234", "170617/5000"},
        {"1.234,56", "30864/25"},
        {"1.234.567,8", "6172839/5"},
        {"34.1234", "170617/5000"},
        {"  \"34,5\"  ", "69/2"},
        {"\" 12.5 \"", "25/2"},
        {"\"\"7\"\"", "7/1"},
        {"+2", "2/1"},
        {"3/4", "3/4"},
        {"1.5e2", "150/1"},
        {"50.82310000000000000001", "5082310000000000000001/100000000000000000000"},
    };
    for (const Case& c : cases) {
        NumberResult r = parseNumber(c.raw);
        EXPECT_EQ(fraction(r.value), c.value) << c.raw;
        EXPECT_EQ(r.error, "") << c.raw;
    }
}

TEST(ParseNumber, RefusesWithTheConvertedTextQuoted) {
    struct Case {
        std::string raw;
        const char* error;
    };
    // The quoted text is what remained after the comma conversion, not the input: a,b.c loses its
    // dot and its comma becomes one, giving a.bc. Zero and negative numbers are refused like
    // unreadable text. Quotes and control characters are escaped inside the message.
    const Case cases[] = {
        {"0", "geçersiz sayı: \"0\""},
        {"0,000", "geçersiz sayı: \"0.000\""},
        {"-5", "geçersiz sayı: \"-5\""},
        {"abc", "geçersiz sayı: \"abc\""},
        {"a,b.c", "geçersiz sayı: \"a.bc\""},
        {"", "geçersiz sayı: \"\""},
        {"1 2", "geçersiz sayı: \"1 2\""},
        {"1/0", "geçersiz sayı: \"1/0\""},
        {"null", "geçersiz sayı: \"null\""},
        {"x\"y\x01", "geçersiz sayı: \"x\\\"y\\u0001\""},
        // Exact reading of these would need gigabytes: they are refused before any is built.
        {"1e999999999", "geçersiz sayı: \"1e999999999\""},
        {"1e401", "geçersiz sayı: \"1e401\""},
        {std::string(257, '9'), nullptr},
    };
    for (const Case& c : cases) {
        NumberResult r = parseNumber(c.raw);
        EXPECT_FALSE(r.value) << c.raw;
        // A null error leaves the wording to the prefix check below, which avoids writing out 257
        // nines.
        if (c.error) {
            EXPECT_EQ(r.error, c.error);
        }
        EXPECT_EQ(r.error.rfind("geçersiz sayı: \"", 0), 0u) << r.error;
    }
    EXPECT_TRUE(parseNumber("1e400").value);  // the largest exponent still read
    // The length limit lies here: 256 characters are read, the 257 above are refused.
    EXPECT_TRUE(parseNumber(std::string(256, '9')).value);
}

TEST(ParseTruncgil, FixturesWithNumbersAndWithDotStrings) {
    for (const char* name : {"truncgil_v4_sample.json", "truncgil_v4_strings_dot.json"}) {
        RatesResult r = parseTruncgil(fixture(name));
        // Stops before the optional is read through, which would be undefined when it is empty.
        ASSERT_TRUE(r.rates) << name << ": " << r.error;
        // Both files must give the same rates, here 50.8231, 56.0655 and 6536.27, whatever form
        // their prices are written in.
        EXPECT_EQ(fraction(r.rates->USD), "508231/10000") << name;
        EXPECT_EQ(fraction(r.rates->EUR), "112131/2000") << name;
        EXPECT_EQ(fraction(r.rates->GOLD), "653627/100") << name;
        EXPECT_EQ(r.rates->Date, "2026-12-18 16:05:02");
        EXPECT_EQ(r.rates->Source, "Truncgil Finans");
        EXPECT_FALSE(r.rates->Cached);
        EXPECT_TRUE(r.rates->Ready());
    }
}

TEST(ParseTruncgil, UnreadableAndDeepBodies) {
    RatesResult r = parseTruncgil(fixture("truncgil_html_error.html"));
    EXPECT_FALSE(r.rates);
    EXPECT_NE(r.error.find("parse error"), std::string::npos) << r.error;

    // Deep nesting is read without recursion: an unfinished one fails, a finished one is skipped.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    r = parseTruncgil(std::string(200000, '['));
    EXPECT_NE(r.error.find("parse error"), std::string::npos) << r.error;
    // Here the depth sits in an ignored member and also in USD's price. The first is skipped; the
    // second is refused as a number with its text quoted, so the failure output is cut to 40
    // characters.
    r = parseTruncgil(R"({"X":)" + deep + R"(,"USD":{"Selling":)" + deep +
                      R"(},"EUR":{"Selling":2}})");
    EXPECT_FALSE(r.rates);
    EXPECT_EQ(r.error.rfind("geçersiz sayı: \"[[[", 0), 0u) << r.error.substr(0, 40);
    r = parseTruncgil(R"({"X":)" + deep + R"(,"USD":{"Selling":1},"EUR":{"Selling":2}})");
    EXPECT_TRUE(r.rates) << r.error;
}

TEST(ParseTruncgil, ErrorsInTheOrderMembersAreRead) {
    struct Case {
        const char* body;
        const char* error;  // nullptr: only that it fails and names the member
        const char* mentions;
    };
    // USD is judged before EUR whatever their order in the body: with both empty the error names
    // USD. A null member counts as an object without a price, while a number or an array is an
    // error naming the member. A price of another type is quoted as its JSON text after the comma
    // conversion, so [1,"x",{}] shows as [1."x".{}]. Text after the closing brace fails the whole
    // body although both rates were already there.
    const Case cases[] = {
        {R"({"EUR":{"Selling":1}})", "USD bulunamadı", nullptr},
        {R"({"USD":{"Selling":1}})", "EUR bulunamadı", nullptr},
        {R"({"EUR":{},"USD":{}})", "USD satış fiyatı yok", nullptr},
        {R"({"USD":{"Selling":1},"EUR":{"Buying":2}})", "EUR satış fiyatı yok", nullptr},
        {R"({"USD":null,"EUR":{"Selling":1}})", "USD satış fiyatı yok", nullptr},
        {R"({"USD":{"Selling":"abc"},"EUR":{"Selling":1}})", "geçersiz sayı: \"abc\"", nullptr},
        {R"({"USD":{"Selling":1},"EUR":{"Selling":-2.5}})", "geçersiz sayı: \"-2.5\"", nullptr},
        {R"({"USD":{"Selling":0},"EUR":{"Selling":1}})", "geçersiz sayı: \"0\"", nullptr},
        {R"({"USD":{"Selling":true},"EUR":{"Selling":1}})", "geçersiz sayı: \"true\"", nullptr},
        {R"({"USD":{"Selling":{"a":[1,"x",{}]}},"EUR":{"Selling":1}})",
         R"(geçersiz sayı: "{\"a\":[1.\"x\".{}]}")", nullptr},
        {R"({"USD":5,"EUR":{"Selling":1}})", nullptr, "USD"},
        {R"({"USD":{"Selling":1},"EUR":["Selling",1]})", nullptr, "EUR"},
        {R"([{"USD":{"Selling":1}}])", nullptr, "object"},
        {R"({"USD":{"Selling":1},"EUR":{"Selling":1}} x)", nullptr, "parse error"},
        {R"({"USD":{"Selling":1},"EUR":{"Selling":1})", nullptr, "parse error"},
        {"", nullptr, "parse error"},
    };
    for (const Case& c : cases) {
        RatesResult r = parseTruncgil(c.body);
        EXPECT_FALSE(r.rates) << c.body;
        if (c.error) {
            EXPECT_EQ(r.error, c.error) << c.body;
        }
        if (c.mentions) {
            EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        }
    }
}

TEST(ParseTruncgil, GoldIsOptional) {
    // Gold may be missing, without a selling price, zero, not an object or unreadable; none of
    // these may cost the two currencies. The same conditions in USD or EUR fail the whole body.
    const char* bodies[] = {
        R"({"USD":{"Selling":34.5},"EUR":{"Selling":"37,5"}})",
        R"({"USD":{"Selling":34.5},"EUR":{"Selling":"37,5"},"GRA":{"Buying":1}})",
        R"({"USD":{"Selling":34.5},"EUR":{"Selling":"37,5"},"GRA":{"Selling":0}})",
        R"({"USD":{"Selling":34.5},"EUR":{"Selling":"37,5"},"GRA":"6536"})",
        R"({"USD":{"Selling":34.5},"EUR":{"Selling":"37,5"},"GRA":{"Selling":"yok"}})",
    };
    for (const char* body : bodies) {
        RatesResult r = parseTruncgil(body);
        ASSERT_TRUE(r.rates) << body << ": " << r.error;
        EXPECT_EQ(fraction(r.rates->USD), "69/2");
        EXPECT_EQ(fraction(r.rates->EUR), "75/2");
        EXPECT_FALSE(r.rates->GOLD) << body;
    }
}

TEST(ParseTruncgil, NumbersKeepTheirExactText) {
    // Beyond what a double holds: both must come through digit for digit.
    RatesResult r = parseTruncgil(
        R"({"USD":{"Selling":50.82310000000000000001},)"
        R"("EUR":{"Selling":123456789012345678901234567890},"GRA":{"Selling":6e-7}})");
    ASSERT_TRUE(r.rates) << r.error;
    EXPECT_EQ(fraction(r.rates->USD), "5082310000000000000001/100000000000000000000");
    EXPECT_EQ(fraction(r.rates->EUR), "123456789012345678901234567890/1");
    // The exponent form is exact as well: 6e-7 is 6/10000000, reduced to 3/5000000.
    EXPECT_EQ(fraction(r.rates->GOLD), "3/5000000");
}

TEST(ParseTruncgil, DateCannotCarryLineBreaks) {
    RatesResult r =
        parseTruncgil(R"({"Update_Date":"2026-12-18 16:05\r\nusd=0.000001","USD":{"Selling":1},)"
                      R"("EUR":{"Selling":2}})");
    ASSERT_TRUE(r.rates) << r.error;
    // Carriage return and line feed each become a space, hence two in a row. Kept as they are,
    // they would put usd=0.000001 on a line of its own.
    EXPECT_EQ(r.rates->Date, "2026-12-18 16:05  usd=0.000001");

    r = parseTruncgil(R"({"Update_Date":20261218,"USD":{"Selling":1},"EUR":{"Selling":2}})");
    ASSERT_TRUE(r.rates) << r.error;
    EXPECT_EQ(r.rates->Date, "");  // only a string is a date
}

TEST(ParseTCMB, Fixture) {
    RatesResult r = parseTCMB(fixture("tcmb_today_sample.xml"));
    ASSERT_TRUE(r.rates) << r.error;
    EXPECT_EQ(fraction(r.rates->USD), "508827/10000");
    EXPECT_EQ(fraction(r.rates->EUR), "14029/250");
    EXPECT_FALSE(r.rates->GOLD);
    // The date stays month first here; rateText is what turns it round for display.
    EXPECT_EQ(r.rates->Date, "12/18/2026");
    EXPECT_EQ(r.rates->Source, "TCMB");
    EXPECT_FALSE(r.rates->Cached);
}

// The date goes into the attribute unescaped, so a test can pass numeric character references
// through it.
std::string tcmb(const std::string& currencies, const char* date = "12/18/2026") {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Tarih_Date Date=\"") + date +
           "\">\r\n" + currencies + "</Tarih_Date>\r\n";
}

std::string currency(const char* code, const char* selling) {
    return std::string("<Currency Kod=\"") + code + "\"><Unit>1</Unit><ForexSelling>" + selling +
           "</ForexSelling></Currency>\r\n";
}

// The last readable price for a code wins: 30 then 31,5 gives 63/2 for USD, and the empty third
// EUR leaves 41,5 standing. Codes are compared exactly, so usd in lower case and USD with a
// trailing space are other currencies, and their 99 and 98 must not show.
TEST(ParseTCMB, PicksUsdAndEurByExactCode) {
    // Thousands of empty elements make a long document but not a deep one.
    std::string empties;
    // Each round adds one self-closed element and one closed by a tag. If either form failed to
    // bring a depth count back down, 3000 rounds would look like deep nesting.
    for (int i = 0; i < 3000; ++i)
        empties += "<Bos/><Bos></Bos>";
    RatesResult r =
        parseTCMB(tcmb(currency("USD", "30") + currency("EUR", "40") + currency("USD", "31,5") +
                       currency("EUR", "41,5") + currency("EUR", "") + currency("usd", "99") +
                       currency("USD ", "98") + currency("GBP", "50") + empties));
    ASSERT_TRUE(r.rates) << r.error;
    EXPECT_EQ(fraction(r.rates->USD), "63/2");  // a later USD replaces the earlier one
    EXPECT_EQ(fraction(r.rates->EUR), "83/2");  // so does a later EUR; an unreadable one is skipped

    // Both currencies are required: one with an empty price counts as one left out, and no partial
    // result is returned.
    r = parseTCMB(tcmb(currency("USD", "30") + currency("EUR", "")));
    EXPECT_FALSE(r.rates);
    EXPECT_EQ(r.error, "TCMB verisinde USD veya EUR yok");
    r = parseTCMB(tcmb(currency("USD", "30")));
    EXPECT_EQ(r.error, "TCMB verisinde USD veya EUR yok");
}

TEST(ParseTCMB, UnreadableDocuments) {
    const std::string bodies[] = {
        "",
        "<Tarih_Date><Currency Kod=\"USD\">",
        "{\"USD\":1}",
        fixture("truncgil_html_error.html").substr(0, 60),
        // A hostile depth that a recursive reader would not survive.
        [] {
            std::string deep;
            for (int i = 0; i < 100000; ++i)
                deep += "<a>";
            return deep;
        }(),
    };
    for (const std::string& body : bodies) {
        RatesResult r = parseTCMB(body);
        EXPECT_FALSE(r.rates);
        EXPECT_FALSE(r.error.empty()) << body.substr(0, 40);
        // The missing-currency message is meant for documents that could be read; getting it here
        // would mean a broken body passed as a complete one.
        EXPECT_NE(r.error, "TCMB verisinde USD veya EUR yok") << body.substr(0, 40);
    }
}

TEST(ParseTCMB, DateEntitiesCannotBreakLines) {
    // The references stand for a carriage return and a line feed and become real ones only when
    // the XML is decoded, so looking for line breaks in the raw body would miss them.
    RatesResult r =
        parseTCMB(tcmb(currency("USD", "30") + currency("EUR", "40"), "12/18/2026&#13;&#10;usd=1"));
    ASSERT_TRUE(r.rates) << r.error;
    EXPECT_EQ(r.rates->Date, "12/18/2026  usd=1");
}

// A getter that answers from a table of canned results and records what was asked.
struct FakeGetter {
    using Answers = std::vector<std::pair<std::string, HttpResult>>;
    explicit FakeGetter(Answers a) : answers(std::move(a)) {}

    Answers answers;
    // Kept in request order, so tests can prove that a feed was not contacted.
    std::vector<std::string> asked;

    // The returned function holds a pointer to this object, so the FakeGetter must outlive it.
    // Recording into the object keeps the log in one place even when the function is copied.
    HttpGet getter() {
        return [this](const std::string& url) {
            asked.push_back(url);
            for (const auto& [u, result] : answers)
                if (u == url) return result;
            // An unlisted URL is answered like a transport error, so a wrongly built address shows
            // up in the message.
            return HttpResult{{}, "no route to " + url};
        };
    }
};

const std::string kTruncgilUrl = "https://finans.truncgil.com/v4/today.json";
const std::string kTcmbUrl = "https://www.tcmb.gov.tr/kurlar/today.xml";

TEST(FetchRates, TruncgilFirst) {
    FakeGetter fake{{{kTruncgilUrl, {fixture("truncgil_v4_sample.json"), ""}},
                     {kTcmbUrl, {fixture("tcmb_today_sample.xml"), ""}}}};
    RatesResult r = FetchRates(fake.getter(), kTruncgilBase, kTcmbBase);
    ASSERT_TRUE(r.rates) << r.error;
    EXPECT_EQ(r.rates->Source, "Truncgil Finans");
    // A single entry proves that the second feed is not asked once the first has given rates.
    EXPECT_EQ(fake.asked, std::vector<std::string>{kTruncgilUrl});
}

TEST(FetchRates, AnyTruncgilFailureFallsBackToTcmb) {
    // The fields are body and error. The first two fail in transport; the others arrive without an
    // error but cannot be used, one not being JSON and one lacking a EUR selling price, and must
    // lead to the second feed just the same.
    const HttpResult truncgilFailures[] = {
        {"", "HTTP 503"},
        {"", "12002 timeout"},
        {fixture("truncgil_html_error.html"), ""},
        {R"({"USD":{"Selling":1},"EUR":{"Buying":2}})", ""},
    };
    for (const HttpResult& failure : truncgilFailures) {
        FakeGetter fake{
            {{kTruncgilUrl, failure}, {kTcmbUrl, {fixture("tcmb_today_sample.xml"), ""}}}};
        RatesResult r = FetchRates(fake.getter(), kTruncgilBase, kTcmbBase);
        ASSERT_TRUE(r.rates) << r.error;
        EXPECT_EQ(r.rates->Source, "TCMB");
        EXPECT_FALSE(r.rates->GOLD);
        EXPECT_EQ(fake.asked, (std::vector<std::string>{kTruncgilUrl, kTcmbUrl}));
    }
}

TEST(FetchRates, ErrorsOfBothFeeds) {
    // When the second request itself fails, the reasons of both feeds are joined, first feed
    // first.
    FakeGetter down{{{kTruncgilUrl, {"", "HTTP 503"}}, {kTcmbUrl, {"", "connection refused"}}}};
    EXPECT_EQ(FetchRates(down.getter(), kTruncgilBase, kTcmbBase).error,
              "Truncgil: HTTP 503; TCMB: connection refused");

    FakeGetter badContent{
        {{kTruncgilUrl, {R"({"EUR":{"Selling":2}})", ""}}, {kTcmbUrl, {"", "HTTP 404"}}}};
    EXPECT_EQ(FetchRates(badContent.getter(), kTruncgilBase, kTcmbBase).error,
              "Truncgil: USD bulunamadı; TCMB: HTTP 404");

    // The second feed answered but said nothing usable: its own error alone.
    FakeGetter noEuro{
        {{kTruncgilUrl, {"", "HTTP 500"}}, {kTcmbUrl, {tcmb(currency("USD", "3")), ""}}}};
    RatesResult r = FetchRates(noEuro.getter(), kTruncgilBase, kTcmbBase);
    EXPECT_FALSE(r.rates);
    EXPECT_EQ(r.error, "TCMB verisinde USD veya EUR yok");
}

TEST(FetchRates, ConfiguredBasesAndRefusedOnes) {
    FakeGetter local{
        {{"http://127.0.0.1:8080/feeds/kurlar/today.xml", {fixture("tcmb_today_sample.xml"), ""}}}};
    // The second base has a path of its own and ends in a slash; the path is kept and the slash is
    // not doubled in the address asked for.
    RatesResult r =
        FetchRates(local.getter(), "http://evil.example", "http://127.0.0.1:8080/feeds/");
    ASSERT_TRUE(r.rates) << r.error;
    // A plain-http address outside this machine is never asked.
    EXPECT_EQ(local.asked,
              std::vector<std::string>{"http://127.0.0.1:8080/feeds/kurlar/today.xml"});
}

// A null price leaves that rate empty, as when a feed has none. A price that parseNumber refuses
// is left empty too, without a report, so the literals must be readable.
RatesPtr rates(const char* usd, const char* eur, const char* gold, const char* date,
               bool cached = false) {
    Rates r;
    if (usd) r.USD = parseNumber(usd).value;
    if (eur) r.EUR = parseNumber(eur).value;
    if (gold) r.GOLD = parseNumber(gold).value;
    r.Date = date;
    r.Source = "Truncgil Finans";
    r.Cached = cached;
    return std::make_shared<const Rates>(r);
}

TEST(SameRates, OnlyANewDateOrValueCounts) {
    RatesPtr base = rates("34,1234", "37,5", "3.456,78", "2026-12-18 16:05:02");
    struct Case {
        RatesPtr old, fresh;
        bool same;
    };
    // Prices are compared by value, so 34,1234 equals 34.1234 and 37,5 equals 37.50. A missing
    // gold differs from a present one. Going from cached to live with the same date and prices
    // also counts as new, since rateText words the two differently.
    const Case cases[] = {
        {base, rates("34.1234", "37.50", "3456.78", "2026-12-18 16:05:02"), true},
        {nullptr, base, false},
        {base, nullptr, false},
        {rates("34,1234", "37,5", "3.456,78", "2026-12-18 16:05:02", true), base, false},
        {base, rates("34,1234", "37,5", "3.456,78", "2026-12-18 16:06:02"), false},
        {base, rates("34,1235", "37,5", "3.456,78", "2026-12-18 16:05:02"), false},
        {base, rates("34,1234", "37,5", nullptr, "2026-12-18 16:05:02"), false},
        {rates("1", "2", nullptr, ""), rates("1", "2", nullptr, ""), true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(sameRates(cases[i].old, cases[i].fresh), cases[i].same) << "case " << i;
}

TEST(RateText, LiveOfflineAndNone) {
    // The cases hold a pointer to this string's characters, so it must live as long as they do.
    const std::string noRates = "Kurlar alınamadı. İnternet bağlantısını denetleyip F5'e basınız.";
    struct Case {
        RatesPtr rates;
        const char* error;
        const char* line;
    };
    // USD and EURO get four decimals and gold two, halves going up: 50.88275 shows as 50,8828 and
    // 0,005 as 0,01. Either an error or a cached result turns the date into the offline note. A
    // date with a time loses its year and seconds; an empty one leaves no trailing mark. Without
    // EUR, the other prices are not shown either.
    const Case cases[] = {
        {rates("34,1234", "37,5", "3.456,78", "2026-12-18 16:05:02"), "",
         "USD 34,1234   EURO 37,5000   GR ALTIN 3.456,78   · 18.12 16:05"},
        {rates("34,1234", "37,5", "3.456,78", "2026-12-18 16:05:02"), "HTTP 503",
         "USD 34,1234   EURO 37,5000   GR ALTIN 3.456,78   (çevrimdışı, son: 18.12 16:05)"},
        {rates("50.88275", "56.116", nullptr, "12/18/2026", true), "",
         "USD 50,8828   EURO 56,1160   (çevrimdışı, son: 18.12.2026)"},
        {rates("1", "2", nullptr, "12/18/2026"), "", "USD 1,0000   EURO 2,0000   · 18.12.2026"},
        {rates("1", "2", nullptr, "01/02/2027"), "", "USD 1,0000   EURO 2,0000   · 02.01.2027"},
        // Not month first, or not this form: shown as written.
        {rates("1", "2", nullptr, "18/12/2026"), "", "USD 1,0000   EURO 2,0000   · 18/12/2026"},
        {rates("1", "2", nullptr, "00/18/2026"), "", "USD 1,0000   EURO 2,0000   · 00/18/2026"},
        {rates("1", "2", nullptr, "12/32/2026"), "", "USD 1,0000   EURO 2,0000   · 12/32/2026"},
        {rates("1", "2", nullptr, "1/18/2026"), "", "USD 1,0000   EURO 2,0000   · 1/18/2026"},
        {rates("1", "2", nullptr, "12/18/26"), "", "USD 1,0000   EURO 2,0000   · 12/18/26"},
        {rates("1", "2", nullptr, "12/18/2026 "), "", "USD 1,0000   EURO 2,0000   · 12/18/2026 "},
        {rates("1", "2", nullptr, "12-18-2026"), "", "USD 1,0000   EURO 2,0000   · 12-18-2026"},
        {rates("1", "2", nullptr, "ab/cd/efgh"), "", "USD 1,0000   EURO 2,0000   · ab/cd/efgh"},
        {rates("1", "2", "0,005", ""), "", "USD 1,0000   EURO 2,0000   GR ALTIN 0,01"},
        {rates("1", "2", nullptr, "2026-12-18"), "", "USD 1,0000   EURO 2,0000   · 2026-12-18"},
        {rates("1", "2", nullptr, "2026/12/18 16:05"), "",
         "USD 1,0000   EURO 2,0000   · 2026/12/18 16:05"},
        {rates("1", "2", nullptr, "2026-12-18 16:05"), "",
         "USD 1,0000   EURO 2,0000   · 18.12 16:05"},
        {rates("1", nullptr, "3", "2026-12-18 16:05"), "", noRates.c_str()},
        {nullptr, "", noRates.c_str()},
        {nullptr, "HTTP 503", noRates.c_str()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rateText(c.rates, c.error), c.line);
}

// An offline note on rates of another day says the year too; today's, and the live line, do not.
TEST(RateText, OfflineRatesOfAnotherDayGiveTheirYear) {
    const RatesPtr old = rates("34,1234", "37,5", nullptr, "2026-12-18 16:05:02", true);
    const RatesPtr live = rates("34,1234", "37,5", nullptr, "2026-12-18 16:05:02");
    const std::string amounts = "USD 34,1234   EURO 37,5000";
    // The third argument is the current day. Read on 5 January 2027, a bare 18.12 would not say
    // which December is meant.
    EXPECT_EQ(rateText(old, "", "2027-01-05"), amounts + "   (çevrimdışı, son: 18.12.2026 16:05)");
    // A result fetched live but followed by an error counts as offline too, and one day's
    // difference is enough to bring in the year.
    EXPECT_EQ(rateText(live, "HTTP 503", "2026-12-19"),
              amounts + "   (çevrimdışı, son: 18.12.2026 16:05)");
    EXPECT_EQ(rateText(old, "", "2026-12-18"), amounts + "   (çevrimdışı, son: 18.12 16:05)");
    // The days differ here as well, but with no error and no cached rates there is no offline note
    // and so no year.
    EXPECT_EQ(rateText(live, "", "2027-01-05"), amounts + "   · 18.12 16:05");
    // The TCMB form carries its year already.
    EXPECT_EQ(rateText(rates("1", "2", nullptr, "12/18/2026", true), "", "2027-01-05"),
              "USD 1,0000   EURO 2,0000   (çevrimdışı, son: 18.12.2026)");
}

}  // namespace
}  // namespace kalvora
