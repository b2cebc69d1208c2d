// Command activation, the style step, themes, the season, the display font and the window size.
#include "tests/ui/shell_fixture.h"

namespace kalvora {
namespace {

// The second argument of activate() tells the keyboard (true) from a click (false).
TEST_F(shellTest, KeyboardCommandsSoundAndFlashClicksDoNot) {
    start();
    // Any value but -1 will do here; it makes the reset visible.
    a->pointer.tip = 5;
    a->activate("9", true);
    EXPECT_EQ(a->pointer.tip, -1);  // any command hides the tooltip
    EXPECT_EQ(a->pointer.flash, button("9"));
    // The whole list is compared, so an extra call or another order fails too. Timer 1 goes with
    // the flash: commands without a button do not set it.
    EXPECT_EQ(sys.calls, (std::vector<std::string>{"playSound", "setTimer 1 110", "invalidate"}));
    EXPECT_EQ(sys.sounds.back(), &a->clickWav);

    sys.clear();
    a->activate("=", true);
    EXPECT_EQ(sys.sounds.back(), &a->equalsWav);  // "=" chimes

    // The "=" above left its own flash behind; without this reset the click check would see that
    // old index.
    a->pointer.flash = -1;
    sys.clear();
    a->activate("8", false);
    EXPECT_EQ(a->pointer.flash, -1);
    EXPECT_EQ(sys.calls, std::vector<std::string>{"invalidate"});

    // "depth" and F6's "roll" have no button: a sound, no flash, still a repaint.
    for (const char* id : {"depth", "roll"}) {
        sys.clear();
        a->activate(id, true);
        EXPECT_EQ(a->pointer.flash, -1) << id;
        ASSERT_FALSE(sys.calls.empty()) << id;
        EXPECT_EQ(sys.calls.front(), "playSound") << id;
        EXPECT_EQ(sys.count("setTimer 1 110"), 0) << id;
        EXPECT_EQ(sys.calls.back(), "invalidate") << id;
    }
    // An identifier of no command does nothing at all.
    sys.clear();
    a->activate("nothing", true);
    EXPECT_TRUE(sys.calls.empty());
}

// Covers both sources of sound, a keyboard command and a mouse press. Muting leaves the flash
// alone, and the press on "6" does not move it away from "5".
TEST_F(shellTest, NoSoundWhenSoundsAreOff) {
    start("ses=0\r\n");
    a->activate("5", true);
    a->onLButtonDown(centre("6").first, centre("6").second);
    EXPECT_TRUE(sys.sounds.empty());
    EXPECT_EQ(a->pointer.flash, button("5"));
}

TEST_F(shellTest, HeaderCommandsFromTheKeyboardStep) {
    start();
    const int last = static_cast<int>(themes().size()) - 1;
    // Stands on the last theme so that a single step has to wrap.
    a->setTheme(last);
    a->activate("theme", true);  // the last theme wraps to the first
    EXPECT_EQ(a->looks.theme, 0);
    EXPECT_EQ(a->calc->Info, "Tema: " + themes()[0].Name);
    EXPECT_TRUE(iniHas("tema=" + themes()[0].Name));

    const char* fonts[] = {"EL YAZISI", "KİTAP", "DİJİTAL"};
    // The font starts at 0 and steps 1, 2, 0, so fonts[] begins with the name of font 1 and ends
    // with that of font 0.
    for (int i = 0; i < 3; ++i) {
        a->activate("font", true);
        EXPECT_EQ(code(a->looks.font_), (i + 1) % 3);
        EXPECT_EQ(a->calc->Info, std::string("Ekran yazısı: ") + fonts[i]);
        EXPECT_TRUE(iniHas("yazi=" + std::to_string((i + 1) % 3)));
    }

    a->activate("buttons", true);
    EXPECT_EQ(a->calc->Info, "Butonlar: KESKİN · NORMAL");
    EXPECT_TRUE(iniHas("buton=KESKİN"));
    a->activate("buttons", true);
    EXPECT_EQ(a->calc->Info, "Butonlar: YUVARLAK · NORMAL");

    // Relief starts at NORMAL and cycles through 2D and 3D back to it. The style reads YUVARLAK
    // throughout because the second "buttons" step above restored it.
    const char* reliefs[] = {"2D", "3D", "NORMAL"};
    for (const char* r : reliefs) {
        a->activate("depth", true);
        EXPECT_EQ(a->calc->Info, std::string("Butonlar: YUVARLAK · ") + r);
        EXPECT_TRUE(iniHas(std::string("derinlik=") + r));
    }
}

TEST_F(shellTest, HeaderCommandsFromAClickOpenTheirMenus) {
    start();
    struct Case {
        const char* id;
        std::size_t rows;
    };
    const Case cases[] = {
        {"font", 3}, {"theme", themes().size()}, {"buttons", 6}, {"settings", 13}};
    for (const Case& c : cases) {
        // Clearing the menu keeps the previous one from passing for this one. Choice 0 closes it
        // with nothing picked, so no case alters the state for the next.
        sys.lastMenu.clear();
        sys.menuChoice = 0;
        click(c.id);
        EXPECT_EQ(sys.lastMenu.size(), c.rows) << c.id;
    }
    click("help");
    EXPECT_EQ(sys.boxCaption, "Yardım");
}

TEST_F(shellTest, ClickedKeyMenuChoiceGoesThroughTheStyleStep) {
    start();
    // The choice is set before the click because the menu is answered while the click is being
    // handled.
    sys.menuChoice = 201;  // relief 3D
    click("buttons");
    EXPECT_EQ(a->looks.depth, keyRelief::raised);
    EXPECT_EQ(a->looks.btnStyle, keyStyle::rounded);
    EXPECT_EQ(a->calc->Info, "Butonlar: YUVARLAK · 3D");
    EXPECT_TRUE(iniHas("derinlik=3D"));
}

TEST_F(shellTest, StyleStepWithoutChangeSavesAndSaysNothing) {
    // Relief is not in the file and defaults to normal, so the step below asks for exactly the
    // current pair. The file holds a single line, so a save would show as added lines.
    start("buton=YUVARLAK\r\n");
    const std::string before = ini();
    a->calc->Info = "önce";
    a->styleStep(keyStyle::rounded, keyRelief::normal);
    sys.menuChoice = 0;  // key menu closed without a choice
    click("buttons");
    sys.menuChoice = 101;  // the current style again
    click("buttons");
    EXPECT_EQ(ini(), before);
    EXPECT_EQ(a->calc->Info, "önce");
}

TEST_F(shellTest, OtherIdentifiersGoToTheCalculator) {
    start();
    // Builds 1, then 1000, then 1000,5, and doubles it to 2001. In the display the point groups
    // thousands and the comma marks decimals, so "2.001" is two thousand and one.
    for (const char* id : {"1", "000", ".", "5", "*", "2", "="})
        a->activate(id, false);
    EXPECT_EQ(display(), "2.001");
    EXPECT_EQ(a->calc->Tape(), "1.000,5 × 2 =");
}

TEST_F(shellTest, PickingAThemeEndsTheSeasonalChoice) {
    start("mevsim=1\r\n");
    // Stops the test here unless the season really chose the theme; the rest would prove nothing.
    ASSERT_EQ(themeName(), "Yaz");
    int zebra = themeIndex("Zebra");
    a->chooseTheme(zebra);
    EXPECT_FALSE(a->set->Season);
    EXPECT_EQ(a->calc->Info, "Tema: Zebra. Mevsime göre tema kapatıldı.");
    EXPECT_TRUE(iniHas("mevsim=0"));
    EXPECT_TRUE(iniHas("tema=Zebra"));
    // Without the seasonal choice the current theme again still saves and names itself.
    std::ofstream(iniPath(), std::ios::binary) << "";
    // The file was just emptied, so the tema line found below can only come from this call.
    a->chooseTheme(zebra);
    EXPECT_EQ(a->calc->Info, "Tema: Zebra");
    EXPECT_TRUE(iniHas("tema=Zebra"));
}

TEST_F(shellTest, SceneThemesResizeTheWindowAtItsCorner) {
    start("", 120);
    a->setTheme(themeIndex("Kış"));
    EXPECT_EQ(sys.calls.front(), "resizeClient 625 850");
    sys.clear();
    // Two changes but one resize: Gece is as tall as Kış, and only the step to plain Zebra goes
    // from 850 back to 768. The exact list also shows that setTheme() requests no repaint itself.
    a->setTheme(themeIndex("Gece"));  // scene to scene: same size
    a->setTheme(themeIndex("Zebra"));
    EXPECT_EQ(sys.calls, std::vector<std::string>{"resizeClient 625 768"});
    sys.clear();
    a->setTheme(themeIndex("Koyu gri"));  // plain to plain
    EXPECT_TRUE(sys.calls.empty());
}

TEST_F(shellTest, ApplySeasonChangesTheThemeOnlyOnAChange) {
    start("tema=Zebra\r\n");
    a->applySeason();  // seasonal themes off
    EXPECT_EQ(themeName(), "Zebra");

    start("mevsim=1\r\n");
    std::ofstream(iniPath(), std::ios::binary) << "";
    a->calc->Info = "önce";
    // The file was emptied after start-up, so even a save of unchanged values would show.
    a->applySeason();  // still summer
    EXPECT_EQ(ini(), "");
    EXPECT_EQ(a->calc->Info, "önce");
    // Months count from 0, so 11 is December. Unlike the choice made at start-up, a change of
    // season found here is saved and announced at once.
    sys.now.tm_mon = 11;  // December
    a->applySeason();
    EXPECT_EQ(themeName(), "Kış");
    EXPECT_EQ(a->calc->Info, "Tema: Kış");
    EXPECT_TRUE(iniHas("tema=Kış"));
}

TEST_F(shellTest, SavesKeepTheCachedRates) {
    start("usd=34.5\r\neur=37\r\nkaynak=TCMB\r\n");
    // Saving a font rewrites the file, so the rates have to be written back with it or the next
    // start would have none. They come out with six decimals: 34.5 becomes 34.500000.
    a->setFont(displayFace::book);
    EXPECT_TRUE(iniHas("yazi=2"));
    EXPECT_TRUE(iniHas("usd=34.500000"));
    EXPECT_TRUE(iniHas("eur=37.000000"));
    EXPECT_TRUE(iniHas("kaynak=TCMB"));
}

}  // namespace
}  // namespace kalvora
