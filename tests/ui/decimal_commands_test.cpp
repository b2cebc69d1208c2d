// The decimal selector, the rounding switch and the KDV rate in the shell: their keys, the
// settings submenus, what is said and saved, the start from a settings file, and what a screen
// reader learns with the display.
#include <gtest/gtest.h>

#include "tests/ui/shell_fixture.h"
#include "ui/accessibility.h"

namespace kalvora {
namespace {

class decimalsTest : public shellTest {
  protected:
    // F7 (0x76), F8 (0x77), with or without Shift.
    void key(unsigned vk, bool shift = false) {
        sys.shift = shift;
        EXPECT_TRUE(a->onKeyDown(vk)) << std::hex << vk;
        sys.shift = false;
    }
    // The part of the settings file after its six lines.
    std::string tail() const {
        const std::string text = ini();
        std::size_t at = 0;
        for (int i = 0; i < 6 && at != std::string::npos; ++i) {
            at = text.find("\r\n", at);
            if (at != std::string::npos) at += 2;
        }
        return at == std::string::npos ? std::string() : text.substr(at);
    }
    // The item of the settings menu with this text, as last shown.
    const menuItem& item(const std::string& text) const {
        for (const menuItem& m : sys.lastMenu)
            if (m.text == text) return m;
        static const menuItem none;
        ADD_FAILURE() << "no item " << text;
        return none;
    }
    // The texts of a submenu's items, each with "*" in front when checked.
    std::vector<std::string> shown(const std::string& submenu) const {
        std::vector<std::string> out;
        for (const menuItem& m : item(submenu).items)
            out.push_back((m.checked ? "*" : "") + m.text);
        return out;
    }
    // Chooses the item of a submenu with this text.
    void choose(const std::string& submenu, const std::string& text) {
        sys.menuChoice = 0;
        a->settingsMenu();  // to see the items
        for (const menuItem& m : item(submenu).items)
            if (m.text == text) sys.menuChoice = m.id;
        ASSERT_NE(sys.menuChoice, 0) << text;
        a->settingsMenu();
    }
};

TEST_F(decimalsTest, F7ShiftF7AndF8StepAndSaveAtOnce) {
    start();
    const struct {
        unsigned vk;
        bool shift;
        const char* said;
        const char* saved;  // what follows the six lines
    } steps[] = {
        {0x76, false, "Ondalık: 0 basamak.", "ondalik=0\r\n"},
        {0x76, false, "Ondalık: 2 basamak.", "ondalik=2\r\n"},
        {0x76, false, "Ondalık: 3 basamak.", "ondalik=3\r\n"},
        {0x76, false, "Ondalık: 4 basamak.", "ondalik=4\r\n"},
        {0x76, false, "Ondalık: kuruş girişi (A).", "ondalik=A\r\n"},
        {0x76, false, "Ondalık: serbest.", ""},
        {0x76, true, "Yuvarlama: yukarı.", "yuvarlama=yukari\r\n"},
        {0x76, true, "Yuvarlama: aşağı.", "yuvarlama=asagi\r\n"},
        {0x76, true, "Yuvarlama: 5/4.", ""},
        {0x77, false, "KDV oranı: %1.", "kdv=1\r\n"},
        {0x77, false, "KDV oranı: %10.", "kdv=10\r\n"},
        {0x77, false, "KDV oranı: %20.", ""},
    };
    for (const auto& s : steps) {
        key(s.vk, s.shift);
        EXPECT_EQ(a->calc->Info, s.said);
        EXPECT_EQ(tail(), s.saved) << s.said;
    }
    // A rate of the user's own steps to %1.
    a->setKdvRate(Rat(18));
    key(0x77);
    EXPECT_EQ(a->calc->Kdv, Rat(1));
}

TEST_F(decimalsTest, TheKeysComputeAsTheModeSays) {
    start();
    key(0x76);
    key(0x76);  // 2 decimals
    type("10/3=");
    EXPECT_EQ(display(), "3,33");
    key(0x76, true);
    key(0x76, true);  // down
    type("2/3=");
    EXPECT_EQ(display(), "0,66");
    // V adds KDV, Shift+V takes it out, at the rate F8 chose.
    type("1000v");
    EXPECT_EQ(display(), "1.200,00");
    EXPECT_EQ(a->calc->Info, "KDV (%20): 200,00");
    sys.shift = true;
    type("V");
    sys.shift = false;
    EXPECT_EQ(display(), "1.000,00");
    EXPECT_EQ(a->calc->Tape(), "1.200 − %20 KDV =");
    key(0x77);  // %1
    type("100V");
    EXPECT_EQ(display(), "101,00");
}

TEST_F(decimalsTest, TheSettingsMenuChecksTheChoicesAndSavesThem) {
    start("ondalik=3\r\nyuvarlama=asagi\r\nkdv=10\r\n");
    a->settingsMenu();
    EXPECT_EQ(shown("Ondalık basamak"),
              (std::vector<std::string>{"F (serbest)", "0", "2", "*3", "4", "A (kuruş girişi)"}));
    EXPECT_EQ(shown("Yuvarlama"),
              (std::vector<std::string>{"5/4 (en yakın)", "Yukarı (↑)", "*Aşağı (↓)"}));
    EXPECT_EQ(shown("KDV oranı"),
              (std::vector<std::string>{"%1", "*%10", "%20", "Ekrandaki sayı (%…)"}));

    choose("Ondalık basamak", "A (kuruş girişi)");
    EXPECT_EQ(a->calc->Info, "Ondalık: kuruş girişi (A).");
    EXPECT_EQ(tail(), "ondalik=A\r\nyuvarlama=asagi\r\nkdv=10\r\n");
    choose("Yuvarlama", "Yukarı (↑)");
    EXPECT_EQ(a->calc->Info, "Yuvarlama: yukarı.");
    choose("KDV oranı", "%20");
    EXPECT_EQ(a->calc->Info, "KDV oranı: %20.");
    EXPECT_EQ(tail(), "ondalik=A\r\nyuvarlama=yukari\r\n");

    // The number on display as the rate: shown checked as its own item while in use.
    type("7,25");
    choose("KDV oranı", "Ekrandaki sayı (%…)");
    EXPECT_EQ(a->calc->Info, "KDV oranı: %7,25.");
    EXPECT_EQ(tail(), "ondalik=A\r\nyuvarlama=yukari\r\nkdv=7,25\r\n");
    a->settingsMenu();
    EXPECT_EQ(shown("KDV oranı"),
              (std::vector<std::string>{"%1", "%10", "%20", "*%7,25", "Ekrandaki sayı (%…)"}));

    // A number that is no rate: said, and nothing changes or is saved.
    for (const char* typed : {"150", "0", "1,234"}) {
        std::ofstream(iniPath(), std::ios::binary) << "";
        a->onKeyDown(0x1B);  // AC
        type(typed);
        choose("KDV oranı", "Ekrandaki sayı (%…)");
        EXPECT_EQ(a->calc->Info, "KDV oranı 0 ile 100 arasında olmalı.") << typed;
        EXPECT_EQ(a->calc->Kdv, *ParseRat("7.25")) << typed;
        EXPECT_EQ(ini(), "") << typed;
    }
}

TEST_F(decimalsTest, TheFileIsReadAtStartUpAndAllKeepsThem) {
    start("ondalik=2\r\nyuvarlama=yukari\r\nkdv=0,5\r\n");
    EXPECT_EQ(a->calc->Decimals, decimalMode::two);
    EXPECT_EQ(a->calc->Rounding, roundingMode::up);
    EXPECT_EQ(a->calc->Kdv, *ParseRat("0.5"));
    a->onKeyDown(0x1B);  // AC
    type("10/3=");
    EXPECT_EQ(display(), "3,34");
    type("200v");
    EXPECT_EQ(a->calc->Tape(), "200 + %0,5 KDV =");

    // Unreadable values start at the defaults, and the file keeps them until a change.
    start("ondalik=7\r\nyuvarlama=\r\nkdv=abc\r\n");
    EXPECT_EQ(a->calc->Decimals, decimalMode::free);
    EXPECT_EQ(a->calc->Rounding, roundingMode::half);
    EXPECT_EQ(a->calc->Kdv, Rat(20));
    EXPECT_EQ(ini(), "ondalik=7\r\nyuvarlama=\r\nkdv=abc\r\n");
}

TEST_F(decimalsTest, ScreenReadersLearnTheModeWithTheDisplay) {
    start();
    EXPECT_EQ(accNodes(viewOf(*a))[accDisplay].description, "");
    key(0x76, true);  // the rounding alone says nothing with automatic decimals
    EXPECT_EQ(accNodes(viewOf(*a))[accDisplay].description, "");
    key(0x76);
    key(0x76);
    EXPECT_EQ(accNodes(viewOf(*a))[accDisplay].description, "2 ondalık, yukarı yuvarlama");
    type("5+3=");
    EXPECT_EQ(accNodes(viewOf(*a))[accDisplay].description, "GT, 2 ondalık, yukarı yuvarlama");
    a->setDecimals(decimalMode::kurus);
    a->setRounding(roundingMode::half);
    EXPECT_EQ(accNodes(viewOf(*a))[accDisplay].description, "GT, kuruş girişi, 2 ondalık");
}

}  // namespace
}  // namespace kalvora
