// Exchange rates: the Rates record, reading the Truncgil Finans JSON feed and the TCMB XML feed,
// fetching with fallback from the first to the second over an HTTP getter passed in, and the
// rate line under the display. It makes no network request of its own, keeps no state and
// knows nothing of threads: a Rates record, once built, is shared read-only and never changed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/http.h"
#include "core/rational.h"
#include "core/url.h"  // isFeedBase, the rule for the feeds' base addresses

namespace kalvora {

// Selling rates in lira.
struct Rates {
    std::optional<Rat> USD;   // per US dollar
    std::optional<Rat> EUR;   // per euro
    std::optional<Rat> GOLD;  // per gram of gold; none when the source did not give it
    std::string Date;         // time stamp as the source wrote it (control characters blanked)
    std::string Source;       // "Truncgil Finans", "TCMB", or the value of the settings file
    bool Cached = false;      // read from the settings file rather than fetched in this run

    bool Ready() const { return USD.has_value() && EUR.has_value(); }
};

// The form in which a record is published: replaced as a whole, never modified.
using RatesPtr = std::shared_ptr<const Rates>;

// A parse or fetch: `rates` is set (and Ready) on success, else `error` holds the reason.
struct RatesResult {
    RatesPtr rates;
    std::string error;
};

struct NumberResult {
    std::optional<Rat> value;  // set on success, always greater than zero
    std::string error;
};

// The part of the TCMB document that is read.
struct tcmbCurrency {
    std::string Code;          // attribute "Kod"
    std::string ForexSelling;  // text of the child element "ForexSelling"
};
struct tcmbDoc {
    std::string Date;  // attribute "Date" of the root element
    std::vector<tcmbCurrency> Currencies;
};

// Where the feeds live: a base address each (settings "truncgil" and "tcmb") and fixed paths.
inline constexpr std::string_view kTruncgilBase = "https://finans.truncgil.com";
inline constexpr std::string_view kTcmbBase = "https://www.tcmb.gov.tr";
inline constexpr std::string_view kTruncgilPath = "/v4/today.json";
inline constexpr std::string_view kTcmbPath = "/kurlar/today.xml";

// Reads one rate as either feed writes it: quotes and white space around it are dropped, the
// Turkish form "3.456,78" is accepted, and the value must be an exact number above zero. Texts
// longer than kMaxNumberText bytes or with an exponent beyond kMaxExponent are refused unread.
NumberResult parseNumber(std::string_view raw);

// Reads the Truncgil Finans v4 body: "USD" and "EUR" are required, "GRA" is optional.
RatesResult parseTruncgil(std::string_view body);

// Reads the XML body into tcmbDoc, or gives the reader's error.
std::optional<tcmbDoc> readTcmbDoc(std::string_view body, std::string& error);

// Reads the TCMB daily document: dollar and euro only.
RatesResult parseTCMB(std::string_view body);

// Truncgil Finans first, TCMB when anything about the first fails. Blocking: one or two calls of
// `get`. A base that is not isFeedBase is not asked and counts as that feed's failure.
RatesResult FetchRates(const HttpGet& get, std::string_view truncgilBase,
                       std::string_view tcmbBase);

// True when `fresh` brings nothing new compared to `old` (so nothing needs saving).
bool sameRates(const RatesPtr& old, const RatesPtr& fresh);

// The rate line: the rates with their date, marked offline when `fetchError` is not empty or the
// rates are cached; the no-rates text when `rates` is null or not Ready. `today` is the local
// date as "YYYY-MM-DD" (empty: unknown): an offline note on rates of another day gives their
// date with its year ("son: 18.12.2026 16:05"), one of today's the day and month only.
std::string rateText(const RatesPtr& rates, std::string_view fetchError,
                     std::string_view today = {});

// `text` with every control character (below 0x20, and 0x7F) replaced by a space, so that
// outside text can never break a line of the settings file.
std::string oneLine(std::string_view text);

}  // namespace kalvora
