// The roll saved for a spreadsheet, byte for byte: what a Turkish spreadsheet must read as dates,
// times, texts and numbers.
#include "core/roll_csv.h"

#include <gtest/gtest.h>

namespace kalvora {
namespace {

RollEntry entry(RollTime when, const char* tape, const char* result, const char* rate = "") {
    return RollEntry{when, tape, result, rate};
}

TEST(RollCsv, HeaderAndOneLineAnEntry) {
    const std::vector<RollEntry> entries = {
        entry({2026, 12, 19, 14, 3, 7}, "12 + 7 =", "19"),
        entry({2026, 12, 19, 14, 3, 41}, "100 USD→TL", "3.412,34", "34,1234"),
        entry({2026, 12, 20, 9, 0, 0}, "1.000 − 1.234,56 =", "-234,56"),
        entry({2026, 12, 20, 9, 0, 5}, "7 ÷ 0", "HATA"),
        entry({2027, 1, 2, 23, 59, 59}, "5 GR ALTIN→TL", "17.283,9", "3.456,78"),
        entry({2027, 1, 3, 8, 5, 9}, "-12.345.678,9 × 100 =", "-1.234.567.890"),
        // Texts an edited roll file may hold: a ";" and quotes are quoted, a formula is text.
        entry({2027, 1, 3, 8, 6, 0}, "a;b \"c\"", "1"),
        entry({2027, 1, 3, 8, 6, 1}, "=HYPERLINK(\"x\")", "+1"),
    };
    EXPECT_EQ(rollCsv(entries),
              "\xEF\xBB\xBF"
              "Tarih;Saat;İşlem;Sonuç;Kur\r\n"
              "19.12.2026;14:03:07;12 + 7 =;19;\r\n"
              "19.12.2026;14:03:41;100 USD→TL;3412,34;34,1234\r\n"
              "20.12.2026;09:00:00;1.000 − 1.234,56 =;-234,56;\r\n"
              "20.12.2026;09:00:05;7 ÷ 0;HATA;\r\n"
              "02.01.2027;23:59:59;5 GR ALTIN→TL;17283,9;3456,78\r\n"
              "03.01.2027;08:05:09;-12.345.678,9 × 100 =;-1234567890;\r\n"
              "03.01.2027;08:06:00;\"a;b \"\"c\"\"\";1;\r\n"
              "03.01.2027;08:06:01;\"'=HYPERLINK(\"\"x\"\")\";'+1;\r\n");
}

TEST(RollCsv, AnEmptyRollIsTheHeaderAlone) {
    EXPECT_EQ(rollCsv({}), "\xEF\xBB\xBFTarih;Saat;İşlem;Sonuç;Kur\r\n");
}

TEST(RollCsv, TheNameTheDialogOffers) {
    EXPECT_EQ(rollCsvName({2027, 1, 5, 2, 30, 0}), "Kalvora-rulo-2027-01-05.csv");
    EXPECT_EQ(rollCsvName({2026, 12, 31, 23, 59, 59}), "Kalvora-rulo-2026-12-31.csv");
}

}  // namespace
}  // namespace kalvora
