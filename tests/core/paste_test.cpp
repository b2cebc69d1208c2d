// Reading a pasted amount: the forms office users copy from invoices, bank pages and
// spreadsheets, and what is refused. Each number is checked as the display then shows it.
#include <gtest/gtest.h>

#include "core/calc.h"
#include "core/paste.h"

namespace kalvora {
namespace {

// The display after pasting into a fresh calculator, or the status line when nothing is entered.
std::string pastedDisplay(const std::string& text) {
    const Pasted p = ReadPasted(text);
    if (!p.Error.empty()) {
        EXPECT_TRUE(p.Entry.empty()) << text;
        return "error: " + p.Error;
    }
    Calc c;
    EXPECT_TRUE(c.Type(p.Entry, p.Negative));
    return c.Display();
}

struct pasteCase {
    const char* text;
    const char* shown;  // the display, or "error: " and the status line
};

TEST(Paste, ReadsTheFormsAmountsAreCopiedIn) {
    const std::string notNumber = std::string("error: ") + kPasteNotNumber;
    const pasteCase cases[] = {
        // The table the feature promises.
        {"1.234,56", "1.234,56"},
        {"1234,56", "1.234,56"},
        {"1,234.56", "1.234,56"},
        {"12.345", "12.345"},
        {"0.5007", "0,5007"},
        {"1.234,56 TL", "1.234,56"},
        {"₺1.234,56", "1.234,56"},
        {"-5", "-5"},
        {"(1.234,56)", "-1.234,56"},
        {"12,3,4", notNumber.c_str()},
        {"abc", notNumber.c_str()},
        // Separators: several commas or dots group, a single dot before other than three digits
        // or after a number that cannot lead a group is the decimal point.
        {"1,234,567", "1.234.567"},
        {"1.234.567", "1.234.567"},
        {"3.14", "3,14"},
        {"1234.5", "1.234,5"},
        {"1234.567", "1.234,567"},
        {"0.500", "0,500"},
        {"1,5", "1,5"},
        {",5", "0,5"},
        {"007", "7"},
        {"1.234.567,891", "1.234.567,891"},
        {"1,234,567.891", "1.234.567,891"},
        // Signs, currencies and spaces around the number, a spreadsheet cell's line end.
        {"  42\r\n", "42"},
        {"+7", "7"},
        {"−8,25", "-8,25"},
        {"1\xC2\xA0"
         "234,56",
         "1.234,56"},
        {"1\xE2\x80\xAF"
         "234",
         "1.234"},
        {"1 234 567", "1.234.567"},
        {"1.234,56 TRY", "1.234,56"},
        {"TL 5", "5"},
        {"-₺5", "-5"},
        {"₺-5", "-5"},
        {"(5 TL)", "-5"},
        {"(₺1.234,56)", "-1.234,56"},
        {"-0", "0"},
        // Malformed grouping, stray characters, more than one number.
        {"1.23,45", notNumber.c_str()},
        {"1,2345.6", notNumber.c_str()},
        {"1.234.56", notNumber.c_str()},
        {"01.234.567", notNumber.c_str()},
        {"1.234,5,6", notNumber.c_str()},
        {"1,234.567.8", notNumber.c_str()},
        {"5,", notNumber.c_str()},
        {".", notNumber.c_str()},
        {"TL", notNumber.c_str()},
        {"--5", notNumber.c_str()},
        {"+-5", notNumber.c_str()},
        {"(-5)", notNumber.c_str()},
        {"(5", notNumber.c_str()},
        {"5 USD", notNumber.c_str()},
        {"1e5", notNumber.c_str()},
        {"12\n34", notNumber.c_str()},
        {"5 TL TL", notNumber.c_str()},
        {"\xFF"
         "5",
         notNumber.c_str()},
    };
    for (const pasteCase& c : cases)
        EXPECT_EQ(pastedDisplay(c.text), c.shown) << "pasted: " << c.text;
}

TEST(Paste, TwentyDigitsAtMostAsTypingAllows) {
    EXPECT_EQ(pastedDisplay("12345678901234567890"), "12.345.678.901.234.567.890");
    EXPECT_EQ(pastedDisplay("1234567890,1234567891"), "1.234.567.890,1234567891");
    EXPECT_EQ(pastedDisplay("0,1234567890123456789"), "0,1234567890123456789");
    // Leading zeros are not digits of the entry, trailing decimals are.
    EXPECT_EQ(pastedDisplay("000000012345678901234567890"), "12.345.678.901.234.567.890");
    const std::string tooLong = std::string("error: ") + kPasteTooLong;
    EXPECT_EQ(pastedDisplay("123456789012345678901"), tooLong);
    EXPECT_EQ(pastedDisplay("1,23456789012345678901"), tooLong);
    EXPECT_EQ(pastedDisplay("0,12345678901234567890"), tooLong);
    EXPECT_EQ(pastedDisplay("123.456.789.012.345.678.901"), tooLong);
}

TEST(Paste, EmptyTextIsNoText) {
    for (const char* text : {"", " ", "\r\n", "\t \n"})
        EXPECT_EQ(pastedDisplay(text), std::string("error: ") + kPasteNoText) << text;
}

TEST(Paste, EntersAsTypedDigits) {
    // The right operand of a pending operator, edited by Backspace, finished by "=".
    Calc c;
    c.Press("1");
    c.Press("2");
    c.Press("+");
    Pasted p = ReadPasted("1.234,56");
    ASSERT_TRUE(c.Type(p.Entry, p.Negative));
    EXPECT_EQ(c.Display(), "1.234,56");
    c.Press("back");
    EXPECT_EQ(c.Display(), "1.234,5");
    c.Press("=");
    EXPECT_EQ(c.Display(), "1.246,5");
    EXPECT_EQ(c.Tape(), "12 + 1.234,5 =");

    // Into a number being typed: it takes that number's place.
    c.Press("7");
    p = ReadPasted("-3");
    ASSERT_TRUE(c.Type(p.Entry, p.Negative));
    EXPECT_EQ(c.Display(), "-3");
    c.Press("*");
    c.Press("2");
    c.Press("=");
    EXPECT_EQ(c.Display(), "-6");

    // In the error state nothing changes.
    c.Press("/");
    c.Press("0");
    c.Press("=");
    ASSERT_EQ(c.Display(), "HATA");
    const std::string info = c.Info;
    EXPECT_FALSE(c.Type("5", false));
    EXPECT_EQ(c.Display(), "HATA");
    EXPECT_EQ(c.Info, info);
}

}  // namespace
}  // namespace kalvora
