// The pop-up menus of the header buttons, the help box, the clipboard's copy and paste and the key
// sounds.
// Menus are modal: each call returns when the menu or the box is closed.
#include <iterator>

#include "core/calc.h"
#include "core/command_table.h"
#include "core/keys.h"
#include "core/paste.h"
#include "core/settings.h"
#include "core/themes.h"
#include "ui/app.h"
#include "ui/help.h"
#include "ui/modal_scope.h"
#include "version.h"

namespace kalvora {
namespace {

// Shows a menu below the anchor button: its top-left corner at the anchor's lower-left corner,
// s(2) lower. The pointer may have moved while the menu was open, so afterwards no key counts as
// pressed or hovered until the next mouse move.
int showMenu(app& a, std::string_view anchor, const std::vector<menuItem>& items) {
    if (a.modal) return 0;  // as if dismissed: the open menu or box stays the only one
    int i = index(a.btnList, anchor);
    int x = 0, y = 0;
    if (i >= 0) {
        x = a.btnList[i].rc.L;
        y = a.btnList[i].rc.B + a.s(2);
    }
    int r = 0;
    {
        modalScope open(a);
        r = a.sys.popupMenu(items, x, y);
    }
    a.pointer.forgetPointer();
    return r;
}

menuItem separator() {
    menuItem m;
    m.separator = true;
    return m;
}

menuItem grayed(std::string text) {
    menuItem m;
    m.text = std::move(text);
    m.grayed = true;
    return m;
}

}  // namespace

int app::popup(const std::string& anchor, const std::vector<std::string>& texts, int current) {
    std::vector<menuItem> items;
    for (std::size_t i = 0; i < texts.size(); ++i)
        items.push_back(
            choice(100 + static_cast<int>(i), texts[i], static_cast<int>(i) == current));
    int r = showMenu(*this, anchor, items);
    return r >= 100 && r < 100 + static_cast<int>(texts.size()) ? r - 100 : -1;
}

void app::fontMenu() {
    int i = popup("font", std::vector<std::string>(fontNames.begin(), fontNames.end()),
                  code(looks.font_));
    if (i >= 0) setFont(static_cast<displayFace>(i));
}

void app::themeMenu() {
    std::vector<std::string> names;
    for (const auto& t : themes())
        names.push_back(t.Name);
    int i = popup("theme", names, looks.theme);
    // The current theme too: choosing it saves, names it and ends the seasonal choice.
    if (i >= 0) chooseTheme(i);
}

std::pair<keyStyle, keyRelief> app::buttonMenu() {
    std::vector<menuItem> items;
    for (std::size_t i = 0; i < styleNames.size(); ++i)
        items.push_back(choice(100 + static_cast<int>(i), styleNames[i],
                               static_cast<int>(i) == code(looks.btnStyle)));
    items.push_back(separator());
    for (std::size_t i = 0; i < depthNames.size(); ++i)
        items.push_back(choice(200 + static_cast<int>(i), depthNames[i],
                               static_cast<int>(i) == code(looks.depth)));
    int r = showMenu(*this, "buttons", items);
    std::pair<keyStyle, keyRelief> chosen{looks.btnStyle, looks.depth};
    if (r >= 100 && r < 100 + static_cast<int>(styleNames.size()))
        chosen.first = static_cast<keyStyle>(r - 100);
    else if (r >= 200 && r < 200 + static_cast<int>(depthNames.size()))
        chosen.second = static_cast<keyRelief>(r - 200);
    return chosen;
}

void app::settingsMenu() {
    std::vector<menuItem> items = {
        choice(300, "Mevsime göre tema", set->Season),
        choice(301, "Tuş sesleri", set->Sound),
        choice(302, "Kağıt rulo kaydı", set->RollRecord),
        decimalsMenu(),
        roundingMenu(),
        kdvMenu(),
        choice(320, "Her zaman üstte", set->OnTop),
        choice(321, "Belleği ve GT'yi sakla", set->KeepMemory),
        separator(),
        grayed("Bahar: 15 Mart – 15 Mayıs"),
        grayed("Yaz: 16 Mayıs – 15 Eylül"),
        grayed("Sonbahar: 16 Eylül – 25 Kasım"),
        grayed("Kış: 26 Kasım – 14 Mart"),
    };
    int r = showMenu(*this, "settings", items);
    if (r == 300) {
        bool on = !set->Season;
        changeSettings([&](Settings& settings) { settings.Season = on; });
        if (on) {
            applySeason();
            say("Mevsime göre tema açık: " + themes()[looks.theme].Name);
        } else {
            // Switching off keeps the theme in use.
            say("Mevsime göre tema kapalı.");
        }
    } else if (r == 301) {
        bool on = !set->Sound;
        changeSettings([&](Settings& settings) { settings.Sound = on; });
        say(on ? "Tuş sesleri açık." : "Tuş sesleri kapalı.");
    } else if (r == 302) {
        setRollRecording(!set->RollRecord);
        return;  // saved there
    } else if (r == 320) {
        setOnTop(!set->OnTop);
        return;  // saved there
    } else if (r == 321) {
        setKeepMemory(!set->KeepMemory);
        return;  // saved there
    } else if (chooseDecimalItem(r)) {
        return;  // saved there
    } else {
        return;  // dismissed: nothing changes, nothing is saved
    }
    save();
}

std::string HelpText() {
    // Each line is a text of its own or, where shortcuts is not zero, that line of the command
    // table's shortcuts.
    struct line {
        const char* text;
        int shortcuts;
    };
    static const line lines[] = {
        {"Kalvora v" KALVORA_SERIES, 0},
        {"", 0},
        {"KLAVYE KISAYOLLARI", 0},
        {"", 0},
        {"", 1},
        {"", 2},
        {"", 3},
        {"", 4},
        {"", 5},
        {"", 6},
        {"", 7},
        {"", 8},
        {"", 9},
        {"", 10},
        {"Dişli düğmesi: " KALVORA_SETTINGS_ITEMS " ayarları", 0},
        {"", 11},
        {"", 12},
        {"TEMA, YAZI ve BUTONLAR düğmeleri seçeneklerin listesini açar.", 0},
        {"", 0},
        {"DÖVİZ DÜĞMELERİ", 0},
        {"USD/TL düğmesi ekrandaki dolar tutarını TL'ye, TL/USD düğmesi", 0},
        {"ekrandaki TL tutarını dolara çevirir. Euro ve altın için de aynıdır.", 0},
        {"ALTIN gram altındır. Kurlar satış fiyatıdır ve Truncgil Finans'tan alınır.", 0},
        {"Bu kaynağa ulaşılamazsa dolar ve euro TCMB'den alınır.", 0},
        {"", 0},
        {"ORT: işlem satırındaki sayıların aritmetik ortalamasını alır.", 0},
        {"Örnek: 19 + 24 + 5 ORT = 16. Eşittirden sonra da basılabilir.", 0},
        {"Ortalama yalnızca + ve − ile girilen sayılardan alınır.", 0},
        {"", 0},
        {"MU: maliyet ÷ kâr marjı MU = satış fiyatı; tutar × oran MU = artırılmış tutar.", 0},
        {"Ayarlar programın yanındaki Kalvora.ini dosyasında saklanır.", 0},
        // The keys of the keyboard focus, added after everything above.
        {"", 0},
        {"DÜĞMELER KLAVYEYLE", 0},
        {"", 13},
        {"", 14},
        {"", 15},
        {"Enter odak bir düğmedeyken de sonuçtur (=); düğmeye Boşluk basar.", 0},
        // The paper roll's key, added after everything above.
        {"", 16},
        // The keys of KDV, the decimals and the rounding, added after everything above.
        {"", 17},
        {"", 18},
        // Pasting, staying on top and saving the roll, added after everything above.
        {"", 19},
    };
    std::string text;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        if (i > 0) text += "\r\n";  // no line break after the last line
        text += lines[i].shortcuts ? helpLineText(lines[i].shortcuts) : lines[i].text;
    }
    return text;
}

void app::help() {
    if (modal) return;  // the open menu or box stays the only one
    modalScope open(*this);
    sys.messageBox(HelpText(), "Yardım");
}

void app::copyDisplay() {
    // Plain is the display's value without thousands separators, empty in the error state.
    std::string text = calc->Plain();
    if (text.empty()) return;
    // A busy clipboard or no memory: nothing copied, nothing said.
    if (!sys.setClipboardText(text)) return;
    say("Panoya kopyalandı: " + text);
}

void app::pasteNumber() {
    if (!calc->Err.empty()) return;  // like every other key in the error state
    pointer.hideTip();               // as any command hides the tooltip
    const std::optional<std::string> text = sys.clipboardText();
    const Pasted p = text ? ReadPasted(*text) : Pasted{{}, false, kPasteNoText};
    if (p.Error.empty())
        calc->Type(p.Entry, p.Negative);
    else
        say(p.Error);  // nothing else changes
    invalidate();
}

void app::keySound(command c) {
    if (!set->Sound) return;
    switch (rowOf(c).sound) {
        case keySoundKind::none:
            break;
        case keySoundKind::click:
            sys.playSound(clickWav);
            break;
        case keySoundKind::equals:
            sys.playSound(equalsWav);
            break;
    }
}

}  // namespace kalvora
