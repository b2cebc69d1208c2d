// Staying on top (Ctrl+T, "Her zaman üstte") and memory and grand total kept across runs
// ("Belleği ve GT'yi sakla"): what each asks of the system, what reaches the settings file and
// when, and what the next start-up makes of it.
#include <gtest/gtest.h>

#include "tests/ui/shell_fixture.h"

namespace kalvora {
namespace {

const char kSixLines[] = "tema=\r\nyazi=0\r\nbuton=\r\nderinlik=\r\nmevsim=0\r\nses=1\r\n";

class keptTest : public shellTest {
  protected:
    void ctrl(unsigned vk) {
        sys.ctrl = true;
        EXPECT_TRUE(a->onKeyDown(vk));
        sys.ctrl = false;
    }
    void choose(int id) {
        sys.menuChoice = id;
        a->settingsMenu();
    }
    // The next start-up from the file as the run left it, the window shown.
    void restart() {
        const std::string text = ini();
        start(text);
        a->restoreOnTop();
    }
};

TEST_F(keptTest, CtrlTAndTheMenuKeepTheWindowOnTopAcrossARestart) {
    start();
    a->restoreOnTop();
    EXPECT_EQ(sys.count("setTopmost 1") + sys.count("setTopmost 0"), 0);  // off: nothing asked

    ctrl(0x54);
    EXPECT_TRUE(sys.topmost);
    EXPECT_EQ(a->calc->Info, "Her zaman üstte açık.");
    EXPECT_EQ(ini(), std::string(kSixLines) + "ustte=1\r\n");
    restart();
    EXPECT_EQ(sys.calls, std::vector<std::string>{"setTopmost 1"});

    // The menu's item carries the mark while on, and switches it off.
    choose(320);
    EXPECT_EQ(sys.lastMenu[6].text, "Her zaman üstte");
    EXPECT_TRUE(sys.lastMenu[6].checked);
    EXPECT_FALSE(sys.topmost);
    EXPECT_EQ(a->calc->Info, "Her zaman üstte kapalı.");
    EXPECT_EQ(ini(), kSixLines);
    choose(0);  // dismissed: nothing changes
    EXPECT_FALSE(sys.lastMenu[6].checked);
    EXPECT_FALSE(sys.topmost);
    EXPECT_EQ(ini(), kSixLines);
}

TEST_F(keptTest, OffByDefaultNothingOfMemoryOrGrandTotalIsWritten) {
    start();
    type("5");
    ctrl(0x50);  // M+
    type("12+7=");
    a->setTheme(themeIndex("Mor"));  // a save for another reason
    EXPECT_EQ(sys.count("setTimer 6 10"), 0);
    EXPECT_EQ(ini().find("bellek"), std::string::npos);
    EXPECT_EQ(ini().find("gt="), std::string::npos);
    restart();
    EXPECT_EQ(a->calc->Mem, 0);
    EXPECT_EQ(a->calc->GT, 0);
}

TEST_F(keptTest, KeptMemoryAndGrandTotalComeBackExactlyAndAreSavedAfterTheKey) {
    start();
    choose(321);
    EXPECT_EQ(a->calc->Info, "Bellek ve GT saklama açık.");
    EXPECT_EQ(ini(), std::string(kSixLines) + "bellegisakla=1\r\nbellek=0/1\r\ngt=0/1\r\n");

    // A third, rounded to the 30 decimals the memory holds, and a grand total.
    type("1/3=");
    ctrl(0x50);  // M+
    type("1200=");
    const Rat mem = a->calc->Mem, gt = a->calc->GT;
    ASSERT_NE(mem, 0);
    // Not on the keys' path: the file is written when the memory timer comes, once however many
    // keys changed them.
    EXPECT_TRUE(iniHas("bellek=0/1"));
    EXPECT_GE(sys.count("setTimer 6 10"), 2);
    a->onTimer(memoryTimer);
    EXPECT_TRUE(iniHas("bellek=" + FractionText(mem)));
    EXPECT_TRUE(iniHas("gt=" + FractionText(gt)));
    const std::string written = ini();
    a->onTimer(memoryTimer);  // a late timer writes nothing more
    type("4+");               // changes neither
    EXPECT_EQ(ini(), written);

    restart();
    EXPECT_EQ(a->calc->Mem, mem);
    EXPECT_EQ(a->calc->GT, gt);
    type("+");
    ctrl(0x52);  // MR
    EXPECT_EQ(display(), "0,3333333333333333333");

    // A change still waiting when the window closes is written then.
    type("c5");
    ctrl(0x50);
    EXPECT_TRUE(iniHas("bellek=" + FractionText(mem)));
    a->onClosing();
    EXPECT_TRUE(iniHas("bellek=" + FractionText(mem + 5)));
    EXPECT_EQ(sys.calls.back(), "killTimer 6");

    // Off: the lines go, and the next start-up begins from zero.
    choose(321);
    EXPECT_EQ(a->calc->Info, "Bellek ve GT saklama kapalı.");
    EXPECT_EQ(ini(), kSixLines);
    EXPECT_EQ(a->calc->Mem, mem + 5);  // this run keeps them
    restart();
    EXPECT_EQ(a->calc->Mem, 0);
    EXPECT_EQ(a->calc->GT, 0);
}

TEST_F(keptTest, AMalformedStoredValueReadsAsZero) {
    start("bellegisakla=1\r\nbellek=abc\r\ngt=12/1\r\n");
    EXPECT_EQ(a->calc->Mem, 0);
    EXPECT_EQ(a->calc->GT, 12);
    EXPECT_EQ(a->calc->Info, "");
    EXPECT_EQ(a->calc->Err, "");
}

}  // namespace
}  // namespace kalvora
