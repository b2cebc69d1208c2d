#include <gtest/gtest.h>

#include "core/calc.h"
#include "tests/core/calc_keys.h"

namespace kalvora {
namespace {

using calctest::pressAll;
using calctest::R;
using calctest::repeat;

const char* const kDivZeroInfo = "Sıfıra bölünemez. C veya AC ile temizleyiniz.";
const char* const kRefused = "Ortalama yalnızca + ve − ile girilen sayılardan alınır.";

TEST(BusinessKeys, PercentMarkUpRootAndAverage) {
    struct Case {
        const char* keys;
        const char* tape;
        const char* display;
        const char* info;
        const char* gt;  // grand total afterwards
    };
    const Case cases[] = {
        {"2 0 0 + 1 0 %", "200 + 10% =", "220", "", "220"},
        {"2 0 0 - 1 0 %", "200 − 10% =", "180", "", "180"},
        {"2 0 0 * 1 0 %", "200 × 10% =", "20", "", "20"},
        {"5 0 / 2 0 0 %", "50 ÷ 200% =", "25", "", "25"},
        {"5 0 / 0 %", "50 ÷ 0% =", "HATA", kDivZeroInfo, "0"},
        {"5 0 %", "50%", "0,5", "", "0"},
        {"2 0 0 + %", "200 + 200% =", "600", "", "600"},
        {"1 0 + 5 sign %", "10 + (-5)% =", "9,5", "", "9.5"},
        {"2 + 3 = 5 0 sign %", "-50%", "-0,5", "", "5"},
        {"2 + 3 = sign %", "(-5)%", "-0,05", "", "5"},
        {"8 0 / 2 0 mu", "80 ÷ 20 MU =", "100", "", "100"},
        {"2 0 0 * 1 0 mu", "200 × 10 MU =", "220", "", "220"},
        {"2 0 0 + 1 0 mu", "200 + 10 MU =", "220", "", "220"},
        {"2 0 0 - 1 0 mu", "200 − 10 MU =", "180", "", "180"},
        {"8 0 / 1 0 0 mu", "80 ÷ 100 MU =", "HATA", kDivZeroInfo, "0"},
        {"8 0 - mu", "80 − 80 MU =", "16", "", "16"},
        {"5 0 mu", "", "50", "", "0"},
        {"9 sqrt", "√9", "3", "", "0"},
        {"2 sqrt", "√2", "1,4142135623730950488", "", "0"},
        {"1 6 sqrt sqrt", "√√16", "2", "", "0"},
        {"1 0 0 + 9 sqrt =", "100 + √9 =", "103", "", "103"},
        {"9 sqrt + 1 =", "√9 + 1 =", "4", "", "4"},
        {"4 sign sqrt", "", "HATA",
         "Negatif sayının karekökü alınamaz. C veya AC ile temizleyiniz.", "0"},
        {"1 9 + 2 4 + 5 avg", "ORT(19 + 24 + 5) =", "16", "3 sayının ortalaması", "16"},
        {"1 9 + 2 4 + 5 = avg", "ORT(19 + 24 + 5) =", "16", "3 sayının ortalaması", "64"},
        {"1 9 + 2 4 + avg", "ORT(19 + 24) =", "21,5", "2 sayının ortalaması", "21.5"},
        {"1 0 - 4 avg", "ORT(10 − 4) =", "3", "2 sayının ortalaması", "3"},
        {"1 0 - 4 sign avg", "ORT(10 − (-4)) =", "7", "2 sayının ortalaması", "7"},
        {"7 avg", "ORT(7) =", "7", "1 sayının ortalaması", "7"},
        {"5 * 3 + 2 avg", "5 × 3 + ", "2", kRefused, "0"},
        {"5 * 3 avg", "5 × ", "3", kRefused, "0"},
        {"5 * 3 = avg", "5 × 3 =", "15", kRefused, "15"},
        {"2 0 0 + 1 0 % = avg", "200 + 10% =", "220", kRefused, "220"},
        {"1 + 2 = = avg", "ORT(3 + 2) =", "2,5", "2 sayının ortalaması", "10.5"},
        // Percent and MU end the chain: a following "=" repeats neither them nor an earlier "=".
        {"2 + 3 = 1 0 0 + 1 0 % =", "100 + 10% =", "110", "", "115"},
        {"2 + 3 = 8 0 / 2 0 mu =", "80 ÷ 20 MU =", "100", "", "105"},
        // A root taken with no right operand yet becomes the right operand.
        {"9 + sqrt =", "9 + √9 =", "12", "", "12"},
        // A recalled grand total replaces the root and its text.
        {"2 + 3 = 1 0 + 9 sqrt gt =", "10 + 5 =", "15", "", "20"},
        // The chain of a finished "=" is averaged only right after that "=".
        {"1 9 + 2 4 + 5 = gt avg", "ORT(48) =", "48", "1 sayının ortalaması", "96"},
        {"5 = avg", "ORT(5) =", "5", "1 sayının ortalaması", "5"},
    };
    for (const Case& c : cases) {
        Calc calc = pressAll(c.keys);
        EXPECT_EQ(calc.Tape(), c.tape) << c.keys;
        EXPECT_EQ(calc.Display(), c.display) << c.keys;
        EXPECT_EQ(calc.Info, c.info) << c.keys;
        EXPECT_EQ(calc.GT, R(c.gt)) << c.keys;
    }
}

TEST(BusinessKeys, PercentAndMarkUpEndTheChain) {
    // After percent "=" has nothing to repeat and typing starts a new calculation.
    Calc calc = pressAll("2 0 0 + 1 0 % =");
    EXPECT_EQ(calc.Display(), "220");
    EXPECT_EQ(calc.GT, 220);
    EXPECT_EQ(calc.op, 0);
    calc.Press("5");
    EXPECT_EQ(calc.Tape(), "");
    calc = pressAll("8 0 / 2 0 mu = =");
    EXPECT_EQ(calc.Display(), "100");
    EXPECT_EQ(calc.GT, 100);
}

TEST(BusinessKeys, MemoryKeys) {
    // A calculation in progress is completed before it goes to memory, as its own "=".
    Calc calc = pressAll("5 + 3 m+");
    EXPECT_EQ(calc.Mem, 8);
    EXPECT_EQ(calc.GT, 8);
    EXPECT_EQ(calc.Tape(), "5 + 3 =");
    EXPECT_EQ(calc.Display(), "8");
    EXPECT_EQ(calc.lastKey, "m+");
    pressAll(calc, "2 m- m-");
    EXPECT_EQ(calc.Mem, 4);
    pressAll(calc, "mr");
    EXPECT_EQ(calc.Display(), "4");

    // Without a right operand nothing is computed: the left operand goes to memory.
    calc = pressAll("5 + m+");
    EXPECT_EQ(calc.Mem, 5);
    EXPECT_EQ(calc.GT, 0);
    EXPECT_EQ(calc.op, '+');
    pressAll(calc, "3 =");
    EXPECT_EQ(calc.Display(), "8");

    // Recalled memory is the right operand of a pending operator.
    calc = pressAll("1 . 5 m+ 1 0 * mr =");
    EXPECT_EQ(calc.Tape(), "10 × 1,5 =");
    EXPECT_EQ(calc.Display(), "15");

    // Memory keeps 30 decimals.
    calc = pressAll("1 / 3 = m+ m+ m+ mr");
    EXPECT_EQ(calc.Mem, R("0.999999999999999999999999999999"));

    // Completing the calculation can fail; memory is then left alone.
    calc = pressAll("7 / 0 m+");
    EXPECT_EQ(calc.Display(), "HATA");
    EXPECT_EQ(calc.Mem, 0);

    // Memory survives clearing; only mc empties it, also in the error state.
    calc = pressAll("9 m+ ac 7 / 0 = c");
    EXPECT_EQ(calc.Mem, 9);
    pressAll(calc, "7 / 0 = mc");
    EXPECT_EQ(calc.Mem, 0);
    EXPECT_EQ(calc.Display(), "HATA");
}

TEST(BusinessKeys, ARecalledValueStartsANewLineUnlessAnOperatorWaitsForIt) {
    struct Case {
        const char* keys;
        const char* tape;
        const char* display;
        const char* info;
    };
    const char* const shown = "Genel toplam. Sıfırlamak için GT tuşuna yeniden basınız.";
    const char* const reset = "Genel toplam (GT) sıfırlandı.";
    const Case cases[] = {
        // No operator pending: the tape, the label and the chain go, as for a typed number.
        {"1 0 0 + 5 0 = 2 0 0 + 2 5 = 1 0 * 3 = gt", "", "405", shown},
        {"1 0 0 + 5 0 = 2 0 0 + 2 5 = 1 0 * 3 = gt gt", "", "0", reset},
        {"5 m+ 2 + 3 = mr", "", "5", ""},
        {"5 m+ 9 sqrt mr", "", "5", ""},
        {"5 m+ 9 sqrt gt", "", "0", shown},
        {"5 0 % mr", "", "0", ""},
        {"7 avg mr", "", "0", ""},
        // The recalled value then begins the next calculation.
        {"5 m+ 2 + 3 = mr + 1 =", "5 + 1 =", "6", ""},
        {"2 + 3 = 4 * 5 = gt - 1 =", "25 − 1 =", "24", ""},
        // "=" repeats the last operation on the recalled value, as on a typed one.
        {"5 m+ 2 + 3 = mr =", "5 + 3 =", "8", ""},
        // An operator pending: the value is its right operand and the tape stays.
        {"5 m+ 1 0 * mr", "10 × ", "5", ""},
        {"5 m+ 1 0 * 2 mr", "10 × ", "5", ""},
        {"2 + 3 = 1 0 + gt", "10 + ", "5", shown},
        {"2 + 3 = 1 0 + gt gt", "10 + ", "0", reset},
        {"2 + 3 = 1 0 + 9 sqrt mr =", "10 + 0 =", "10", ""},
        {"2 + 3 = 1 0 + gt gt =", "10 + 0 =", "10", ""},
    };
    for (const Case& c : cases) {
        Calc calc = pressAll(c.keys);
        EXPECT_EQ(calc.Tape(), c.tape) << c.keys;
        EXPECT_EQ(calc.Display(), c.display) << c.keys;
        EXPECT_EQ(calc.Info, c.info) << c.keys;
    }

    // What a recall with no operator pending leaves is what a digit starting a number leaves.
    for (const char* before : {"1 9 + 2 4 = ", "9 sqrt ", "5 + 3 = 4 0 % ", "2 gt ", ""}) {
        for (const char* recall : {"mr", "gt", "gt gt"}) {
            Calc recalled = pressAll(std::string(before) + recall);
            Calc typed = pressAll(std::string(before) + "1");
            EXPECT_EQ(recalled.tape, typed.tape) << before << recall;
            EXPECT_EQ(recalled.label, typed.label) << before << recall;
            EXPECT_EQ(recalled.terms, typed.terms) << before << recall;
            EXPECT_EQ(recalled.termsOK, typed.termsOK) << before << recall;
            EXPECT_FALSE(recalled.pending) << before << recall;
        }
    }
    Calc calc;
    calc.Convert(R("2"), true, "USD", "TL");
    EXPECT_EQ(calc.label, "0 USD→TL");
    calc.Press("mr");
    EXPECT_EQ(calc.label, "");
    EXPECT_EQ(calc.Tape(), "");
}

TEST(BusinessKeys, RecalledValuesAreUncheckedUntilTheNextResult) {
    const std::string nines = repeat("9", 20);
    Calc calc = pressAll(nines + "m+ m+ ac mr");
    EXPECT_EQ(calc.Display(), "199.999.999.999.999.999.998");
    EXPECT_EQ(calc.Err, "");
    pressAll(calc, "+ 1 =");
    EXPECT_EQ(calc.Err, "20 basamak sınırı aşıldı.");

    calc = pressAll(nines + "+ 0 = = gt");
    EXPECT_EQ(calc.Display(), "199.999.999.999.999.999.998");
    pressAll(calc, "sign * 1 =");
    EXPECT_EQ(calc.Err, "20 basamak sınırı aşıldı.");
    calc = pressAll(nines + "+ 1 . 5 = ");  // refused: the grand total does not grow
    EXPECT_EQ(calc.GT, 0);
}

TEST(BusinessKeys, GrandTotalKeyAndItsDoublePress) {
    const char* const shown = "Genel toplam. Sıfırlamak için GT tuşuna yeniden basınız.";
    const char* const reset = "Genel toplam (GT) sıfırlandı.";
    Calc calc = pressAll("2 + 3 = 4 * 5 = gt");
    EXPECT_EQ(calc.Display(), "25");
    EXPECT_EQ(calc.Info, shown);

    calc.Press("gt");
    EXPECT_EQ(calc.Display(), "0");
    EXPECT_EQ(calc.GT, 0);
    EXPECT_EQ(calc.Info, reset);

    // A key in between makes the next "gt" a recall again.
    calc = pressAll("2 + 3 = gt xyz gt");
    EXPECT_EQ(calc.Display(), "5");
    EXPECT_EQ(calc.GT, 5);
    EXPECT_EQ(calc.Info, shown);
    calc.Press("1");
    EXPECT_EQ(calc.Info, "");

    // The grand total as the right operand; the sum is then collected too.
    calc = pressAll("2 + 3 = 1 0 + gt =");
    EXPECT_EQ(calc.Tape(), "10 + 5 =");
    EXPECT_EQ(calc.Display(), "15");
    EXPECT_EQ(calc.GT, 20);

    // What reaches the grand total: "=", percent and MU with an operator, average; not an
    // intermediate result, a percent alone, a root, memory or a conversion.
    calc = pressAll("1 + 1 = 5 0 % 9 sqrt 4 m+ 3 +");
    calc.Convert(R("2"), true, "USD", "TL");
    EXPECT_EQ(calc.GT, 2);
    pressAll(calc, "ac 1 0 avg 1 0 0 - 1 0 %");
    EXPECT_EQ(calc.GT, 2 + 10 + 90);
}

}  // namespace
}  // namespace kalvora
