// Pop-up menus, the help box, the clipboard copy and the key sounds.
#include <algorithm>

#include "tests/ui/shell_fixture.h"
#include "ui/accessibility.h"
#include "version.h"

namespace kalvora {
namespace {

// The clipboard gets the number without thousands dots, while the display groups its digits.
TEST_F(shellTest, CopyDisplayPutsThePlainValueOnTheClipboard) {
    start();
    type("1234,5");
    a->copyDisplay();
    EXPECT_EQ(sys.clipboard, "1234,5");
    EXPECT_EQ(a->calc->Info, "Panoya kopyalandı: 1234,5");

    // A busy clipboard: nothing copied, nothing said.
    sys.clipboardOk = false;
    // Cleared so that the message of the successful copy above cannot pass for a new one.
    a->calc->Info = "";
    a->copyDisplay();
    EXPECT_EQ(a->calc->Info, "");

    // An error on the display: the clipboard is not even asked.
    sys.clipboardOk = true;
    // Divides the 1234,5 still on the display by zero, which puts the calculator in its error
    // state.
    type("/0=");
    // Drops the calls recorded while typing, so an empty list afterwards speaks for copyDisplay()
    // alone.
    sys.clear();
    const std::string info = a->calc->Info;
    a->copyDisplay();
    EXPECT_TRUE(sys.calls.empty());
    EXPECT_EQ(a->calc->Info, info);
}

TEST_F(shellTest, PopupAnchorsBelowItsButtonAndMapsTheChoice) {
    for (double dpi : {96.0, 120.0}) {
        start("", dpi);
        a->pointer.hover = 3;
        a->pointer.pressed = 3;
        sys.menuChoice = 101;
        EXPECT_EQ(a->popup("font", {"A", "B", "C"}, 2), 1);
        const rect& r = a->btnList[button("font")].rc;
        EXPECT_EQ(sys.menuX, r.L);
        EXPECT_EQ(sys.menuY, r.B + (dpi == 96 ? 2 : 3));
        EXPECT_EQ(a->pointer.hover, -1);
        EXPECT_EQ(a->pointer.pressed, -1);
        ASSERT_EQ(sys.lastMenu.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(sys.lastMenu[i].id, 100 + i);
            EXPECT_EQ(sys.lastMenu[i].checked, i == 2);
        }
    }
    for (int r : {0, 99, 103, 200}) {
        sys.menuChoice = r;
        EXPECT_EQ(a->popup("font", {"A", "B", "C"}, 0), -1) << r;
    }
}

TEST_F(shellTest, FontAndThemeMenus) {
    start();
    sys.menuChoice = 102;
    a->fontMenu();
    EXPECT_EQ(sys.lastMenu[2].text, "KİTAP");
    EXPECT_EQ(a->looks.font_, displayFace::book);
    EXPECT_EQ(a->calc->Info, "Ekran yazısı: KİTAP");

    // Every theme in table order; the checked one chosen again still saves and names itself.
    std::ofstream(iniPath(), std::ios::binary) << "";
    sys.menuChoice = 100 + a->looks.theme;
    a->themeMenu();
    ASSERT_EQ(sys.lastMenu.size(), themes().size());
    for (std::size_t i = 0; i < themes().size(); ++i)
        EXPECT_EQ(sys.lastMenu[i].text, themes()[i].Name);
    EXPECT_TRUE(sys.lastMenu[a->looks.theme].checked);
    EXPECT_EQ(a->calc->Info, "Tema: Koyu gri");
    EXPECT_TRUE(iniHas("tema=Koyu gri"));

    // Dismissed: nothing changes.
    sys.menuChoice = 0;
    a->calc->Info = "";
    a->themeMenu();
    a->fontMenu();
    EXPECT_EQ(a->calc->Info, "");
}

TEST_F(shellTest, ButtonMenuReplacesOneMemberOfThePair) {
    start("buton=KESKİN\r\nderinlik=3D\r\n");
    struct Case {
        int choice;
        keyStyle style;
        keyRelief relief;
    };
    const keyStyle sharp = keyStyle::sharp, rounded = keyStyle::rounded;
    const keyRelief flat = keyRelief::flat, raised = keyRelief::raised, normal = keyRelief::normal;
    // Rows 100 and up choose the style, 200 and up the relief; any other answer changes nothing.
    const Case cases[] = {{101, rounded, raised}, {200, sharp, flat},   {202, sharp, normal},
                          {0, sharp, raised},     {102, sharp, raised}, {300, sharp, raised}};
    for (const Case& c : cases) {
        sys.menuChoice = c.choice;
        EXPECT_EQ(a->buttonMenu(), std::make_pair(c.style, c.relief)) << c.choice;
    }
    ASSERT_EQ(sys.lastMenu.size(), 6u);
    EXPECT_EQ(sys.lastMenu[0].text, "KESKİN");
    EXPECT_TRUE(sys.lastMenu[0].checked);
    EXPECT_TRUE(sys.lastMenu[2].separator);
    EXPECT_EQ(sys.lastMenu[4].id, 201);
    EXPECT_TRUE(sys.lastMenu[4].checked);
}

TEST_F(shellTest, SettingsMenu) {
    start("tema=Zebra\r\n");
    sys.menuChoice = 300;
    a->settingsMenu();
    const auto& m = sys.lastMenu;
    ASSERT_EQ(m.size(), 13u);
    EXPECT_EQ(m[0].text, "Mevsime göre tema");
    EXPECT_FALSE(m[0].checked);
    EXPECT_TRUE(m[1].checked);  // key sounds on by default
    EXPECT_EQ(m[2].text, "Kağıt rulo kaydı");
    EXPECT_TRUE(m[2].checked);  // the roll is written by default
    EXPECT_EQ(m[3].text, "Ondalık basamak");
    EXPECT_EQ(m[4].text, "Yuvarlama");
    EXPECT_EQ(m[5].text, "KDV oranı");
    EXPECT_EQ(m[6].text, "Her zaman üstte");
    EXPECT_FALSE(m[6].checked);
    EXPECT_EQ(m[7].text, "Belleği ve GT'yi sakla");
    EXPECT_FALSE(m[7].checked);
    EXPECT_TRUE(m[8].separator);
    EXPECT_EQ(m[9].text, "Bahar: 15 Mart – 15 Mayıs");
    EXPECT_EQ(m[12].text, "Kış: 26 Kasım – 14 Mart");
    for (int i = 9; i < 13; ++i)
        EXPECT_TRUE(m[i].grayed && m[i].id == 0);

    // On: the season's theme follows at once.
    EXPECT_EQ(themeName(), "Yaz");
    EXPECT_EQ(a->calc->Info, "Mevsime göre tema açık: Yaz");
    EXPECT_TRUE(iniHas("mevsim=1"));
    EXPECT_TRUE(iniHas("tema=Yaz"));
    // On again when the season's theme is already current: saved once more.
    a->settingsMenu();  // off: the theme stays
    EXPECT_EQ(a->calc->Info, "Mevsime göre tema kapalı.");
    EXPECT_EQ(themeName(), "Yaz");
    std::ofstream(iniPath(), std::ios::binary) << "";
    a->settingsMenu();
    EXPECT_EQ(a->calc->Info, "Mevsime göre tema açık: Yaz");
    EXPECT_TRUE(iniHas("mevsim=1"));

    sys.menuChoice = 301;
    a->settingsMenu();
    EXPECT_EQ(a->calc->Info, "Tuş sesleri kapalı.");
    EXPECT_TRUE(iniHas("ses=0"));
    sys.sounds.clear();
    a->activate("5", true);
    EXPECT_TRUE(sys.sounds.empty());
    a->settingsMenu();
    EXPECT_EQ(a->calc->Info, "Tuş sesleri açık.");
    a->activate("5", true);  // takes effect at the next key
    EXPECT_EQ(sys.sounds.size(), 1u);

    // Dismissed or a greyed row: no save, no text.
    std::ofstream(iniPath(), std::ios::binary) << "";
    a->calc->Info = "önce";
    sys.menuChoice = 0;
    a->settingsMenu();
    EXPECT_EQ(ini(), "");
    EXPECT_EQ(a->calc->Info, "önce");
}

TEST_F(shellTest, HelpText) {
    // The 31 lines as the help text has always had them, then the keys of the keyboard focus,
    // the paper roll's, and those of the decimals, the rounding and KDV.
    const std::vector<std::string> want = {
        "Kalvora v" KALVORA_SERIES,
        "",
        "KLAVYE KISAYOLLARI",
        "",
        "0–9, 000 (S), virgül veya nokta: sayı girişi",
        "+  −  *  /  : dört işlem      Enter veya = : sonuç",
        "%  : yüzde      K : karekök (√)      U : MU      O : ortalama (ORT)",
        "Backspace : son rakamı sil (►)      F9 : işaret (+/−)",
        "Delete : C      Esc : AC      G : GT (iki kez basınca sıfırlanır)",
        "Ctrl+P : M+      Ctrl+Q : M−      Ctrl+R : MR      Ctrl+L : MC",
        "Ctrl+C : ekrandaki sayıyı kopyala",
        "D : USD/TL      E : EURO/TL      A : ALTIN/TL",
        "Shift+D : TL/USD      Shift+E : TL/EURO      Shift+A : TL/ALTIN",
        "F1 : yardım      F2 : sonraki tema      F3 : sonraki ekran yazısı",
        "Dişli düğmesi: mevsime göre tema, tuş sesleri, kağıt rulo kaydı, ondalık basamak, "
        "yuvarlama, KDV oranı, her zaman üstte, bellek ve GT'nin saklanması ayarları",
        "F4 : butonlar (keskin / yuvarlak)      Shift+F4 : 2D / 3D / NORMAL",
        "F5 : kurları yenile",
        "TEMA, YAZI ve BUTONLAR düğmeleri seçeneklerin listesini açar.",
        "",
        "DÖVİZ DÜĞMELERİ",
        "USD/TL düğmesi ekrandaki dolar tutarını TL'ye, TL/USD düğmesi",
        "ekrandaki TL tutarını dolara çevirir. Euro ve altın için de aynıdır.",
        "ALTIN gram altındır. Kurlar satış fiyatıdır ve Truncgil Finans'tan alınır.",
        "Bu kaynağa ulaşılamazsa dolar ve euro TCMB'den alınır.",
        "",
        "ORT: işlem satırındaki sayıların aritmetik ortalamasını alır.",
        "Örnek: 19 + 24 + 5 ORT = 16. Eşittirden sonra da basılabilir.",
        "Ortalama yalnızca + ve − ile girilen sayılardan alınır.",
        "",
        "MU: maliyet ÷ kâr marjı MU = satış fiyatı; tutar × oran MU = artırılmış tutar.",
        "Ayarlar programın yanındaki Kalvora.ini dosyasında saklanır.",
        "",
        "DÜĞMELER KLAVYEYLE",
        "Tab : sonraki düğme      Shift+Tab : önceki düğme (odak çerçevesiyle gösterilir)",
        "Boşluk : çerçeveli düğmeye bas (fareyle tıklayınca çerçeve gizlenir)",
        "Menü tuşu veya Shift+F10 : ayarlar (dişli düğmesi)",
        "Enter odak bir düğmedeyken de sonuçtur (=); düğmeye Boşluk basar.",
        "F6 : kağıt rulo (biten hesaplar; Enter sonucu ekrana alır, Esc kapatır)",
        "V : KDV ekle   Shift+V : KDV çıkar   F8 : KDV oranı",
        "F7 : ondalık basamak (F, 0, 2, 3, 4, A)   Shift+F7 : yuvarlama",
        "Ctrl+V : yapıştır   Ctrl+T : her zaman üstte   Rulo penceresinde Ctrl+S : dosyaya kaydet",
    };
    start();
    a->help();
    EXPECT_EQ(sys.boxCaption, "Yardım");
    const std::string& t = sys.boxText;
    std::vector<std::string> lines;
    for (std::size_t at = 0;;) {
        std::size_t end = t.find("\r\n", at);
        lines.push_back(t.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 2;
    }
    EXPECT_EQ(lines, want);
    // Every break is CR LF, none at the end.
    EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), static_cast<long>(want.size()) - 1);
    EXPECT_EQ(std::count(t.begin(), t.end(), '\r'), static_cast<long>(want.size()) - 1);
}

// While a menu or the help box is open (its modal loop still dispatches posted messages), a
// press from an assistive program does nothing, every key reads as unavailable, and no command
// opens a second menu or box, however it arrives; typed keys still reach the calculator. Once
// it has closed, presses act again.
TEST_F(shellTest, NothingIsPressedOrOpenedWhileAMenuOrTheHelpBoxIsOpen) {
    const char* const headers[] = {"help", "theme", "font", "buttons", "settings"};
    for (const char* opener : headers) {
        start();
        type("12");
        bool ran = false;
        sys.whileOpen = [&] {
            ran = true;
            const std::vector<accNode> nodes = accNodes(viewOf(*a));
            for (int k = 0; k < 42; ++k)
                EXPECT_TRUE(nodes[accFirstKey + k].unavailable) << opener << " key " << k;
            const std::size_t sounds = sys.sounds.size();
            a->pressButton(button("7"));
            for (const char* id : headers)
                a->pressButton(button(id));
            EXPECT_EQ(sys.sounds.size(), sounds) << opener;  // not even the click sound
            EXPECT_EQ(display(), "12") << opener;
            // F1 and F2 posted to the window, and the header commands themselves.
            EXPECT_TRUE(a->onKeyDown(0x70));
            for (const char* id : headers)
                a->activate(id, false);
            type("3");
            EXPECT_EQ(display(), "123") << opener;
        };
        a->pressButton(button(opener));
        EXPECT_TRUE(ran) << opener;
        const bool box = std::string(opener) == "help";
        EXPECT_EQ(sys.count("messageBox Yardım"), box ? 1 : 0) << opener;
        EXPECT_EQ(std::count_if(sys.calls.begin(), sys.calls.end(),
                                [](const std::string& c) { return c.rfind("popupMenu", 0) == 0; }),
                  box ? 0 : 1)
            << opener;

        // Closed: the keys answer again, and a press acts.
        EXPECT_FALSE(accNodes(viewOf(*a))[accFirstKey + button("7")].unavailable) << opener;
        a->pressButton(button("7"));
        EXPECT_EQ(display(), "1.237") << opener;
        sys.clear();
        a->pressButton(button("help"));
        EXPECT_EQ(sys.count("messageBox Yardım"), 1) << opener;
    }
}

}  // namespace
}  // namespace kalvora
