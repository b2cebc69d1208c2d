#include "core/command_table.h"

#include <array>
#include <utility>

namespace kalvora {
namespace {

constexpr shiftState anyShift = shiftState::any, shiftUp = shiftState::up,
                     shiftDown = shiftState::down;

// A key or a character that the tooltip and the help box name.
keyBinding key(unsigned vk, shiftState shift = anyShift) {
    return keyBinding{route::key, vk, false, shift, true, true};
}
keyBinding ctrlKey(unsigned vk) {
    return keyBinding{route::key, vk, true, anyShift, true, true};
}
keyBinding typed(unsigned c, shiftState shift = anyShift) {
    return keyBinding{route::character, c, false, shift, true, true};
}
// A binding named by the help box only.
keyBinding helpOnly(keyBinding b) {
    b.inTip = false;
    return b;
}
// A binding named by the tooltip only.
keyBinding tipOnly(keyBinding b) {
    b.inHelp = false;
    return b;
}
// A binding named neither by the tooltip nor by the help box.
keyBinding unnamed(keyBinding b) {
    b.inTip = b.inHelp = false;
    return b;
}
// Another character for the same command (the other case, a Turkish letter): named nowhere.
keyBinding also(unsigned c, shiftState shift = anyShift) {
    return keyBinding{route::character, c, false, shift, false, false};
}
keyBinding menuKey(unsigned vk, shiftState shift) {
    return helpOnly(keyBinding{route::menuKey, vk, false, shift, true, true});
}

constexpr keySoundKind click = keySoundKind::click, quiet = keySoundKind::none;

// The help lines of KDV and of the decimals, whose parts stand three spaces apart.
constexpr int kdvHelpLine = 17, decimalsHelpLine = 18, kConveniencesLine = 19;

commandRow digitRow(int d) {
    static const char* const ids[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // The help box names the digits as one range, on the line of "000".
    return {static_cast<command>(d),
            ids[d],
            ids[d],
            {also(static_cast<unsigned>('0' + d))},
            false,
            "",
            1,
            "",
            click,
            true};
}

std::vector<commandRow> makeRows() {
    using c = command;
    std::vector<commandRow> rows;
    for (int d = 0; d <= 9; ++d)
        rows.push_back(digitRow(d));
    // clang-format off
    const std::vector<commandRow> rest = {
        {c::tripleZero, "000", "000", {typed('S'), also('s'), also(0x015F), also(0x015E)}, true,
         "Üç sıfır ekler (@)", 1, "0–9, 000 (@), virgül veya nokta: sayı girişi", click, true},
        // The help box names the comma and the point in words, on the line of "000".
        {c::point, ".", ".", {tipOnly(typed(',')), tipOnly(typed('.'))}, false,
         "Ondalık virgülü koyar (@)", 1, "", click, true},
        {c::add, "+", "+", {typed('+')}, false,
         "Toplama (@)", 2, "+  −  *  /  : dört işlem", click, true},
        // The help box writes the minus sign as its own character; the tooltip as the hyphen.
        {c::subtract, "-", "-", {helpOnly(typed(0x2212)), tipOnly(typed('-'))}, false,
         "Çıkarma (@)", 2, "", click, true},
        {c::multiply, "*", "*", {typed('*'), also('x'), also('X'), also(0x00D7)}, true,
         "Çarpma (@)", 2, "", click, true},
        {c::divide, "/", "/", {typed('/'), also(0x00F7)}, true,
         "Bölme (@)", 2, "", click, true},
        {c::equals, "=", "=", {key(0x0D), helpOnly(typed('='))}, true,
         "Sonucu gösterir (@)", 2, "@ : sonuç", keySoundKind::equals, true},
        {c::percent, "%", "%", {typed('%')}, false,
         "Yüzde hesaplar (@)", 3, "@  : yüzde", click, true},
        {c::sqrt, "sqrt", "sqrt", {typed('K'), also('k')}, true,
         "Karekök alır (@)", 3, "@ : karekök (√)", click, true},
        {c::markup, "mu", "mu", {typed('U'), also('u'), also(0x00FC), also(0x00DC)}, true,
         "Maliyet ve kâr marjından satış fiyatı hesaplar (@)", 3, "@ : MU", click, true},
        {c::average, "avg", "avg", {typed('O'), also('o'), also(0x00F6), also(0x00D6)}, true,
         "Aritmetik ortalama: işlem satırındaki sayıların ortalamasını alır. "
         "Örnek: 19 + 24 + 5 ORT → 16 (@)", 3, "@ : ortalama (ORT)", click, true},
        {c::back, "back", "back", {key(0x08)}, true,
         "Son girilen rakamı siler (@)", 4, "@ : son rakamı sil (►)", click, true},
        {c::sign, "sign", "sign", {key(0x78)}, true,
         "Sayının işaretini değiştirir (@)", 4, "@ : işaret (+/−)", click, true},
        {c::clearEntry, "c", "c", {key(0x2E)}, true,
         "Son girilen sayıyı siler, işlem korunur (@)", 5, "@ : C", click, true},
        {c::clearAll, "ac", "ac", {key(0x1B)}, true,
         "Hesabı tamamen temizler. Bellek korunur (@)", 5, "@ : AC", click, true},
        {c::grandTotal, "gt", "gt", {typed('G'), also('g'), also(0x011F), also(0x011E)}, true,
         "Genel toplamı gösterir. İki kez basınca sıfırlanır (@)", 5,
         "@ : GT (iki kez basınca sıfırlanır)", click, true},
        {c::memoryAdd, "m+", "m+", {ctrlKey('P')}, true,
         "Ekrandaki sayıyı belleğe ekler (@)", 6, "@ : M+", click, true},
        {c::memorySubtract, "m-", "m-", {ctrlKey('Q')}, true,
         "Ekrandaki sayıyı bellekten çıkarır (@)", 6, "@ : M−", click, true},
        {c::memoryRecall, "mr", "mr", {ctrlKey('R')}, true,
         "Bellekteki sayıyı ekrana getirir (@)", 6, "@ : MR", click, true},
        {c::memoryClear, "mc", "mc", {ctrlKey('L')}, true,
         "Belleği siler (@)", 6, "@ : MC", click, true},
        // Copying says so on the status line, without a sound or a flash.
        {c::copy, "copy", "", {ctrlKey('C')}, false,
         "", 7, "@ : ekrandaki sayıyı kopyala", quiet, false},
        // Shift, not the letter's case, picks the direction of a conversion.
        {c::dollarToLira, "cur0", "cur0", {typed('D', shiftUp), also('d', shiftUp)}, true,
         "Ekrandaki dolar tutarını TL'ye çevirir (@)", 8, "@ : USD/TL", click, true},
        {c::liraToDollar, "cur1", "cur1", {typed('D', shiftDown), also('d', shiftDown)}, true,
         "Ekrandaki TL tutarını dolara çevirir (@)", 9, "@ : TL/USD", click, true},
        {c::euroToLira, "cur2", "cur2", {typed('E', shiftUp), also('e', shiftUp)}, true,
         "Ekrandaki euro tutarını TL'ye çevirir (@)", 8, "@ : EURO/TL", click, true},
        {c::liraToEuro, "cur3", "cur3", {typed('E', shiftDown), also('e', shiftDown)}, true,
         "Ekrandaki TL tutarını euroya çevirir (@)", 9, "@ : TL/EURO", click, true},
        {c::goldToLira, "cur4", "cur4", {typed('A', shiftUp), also('a', shiftUp)}, true,
         "Ekrandaki gram altını TL'ye çevirir (@)", 8, "@ : ALTIN/TL", click, true},
        {c::liraToGold, "cur5", "cur5", {typed('A', shiftDown), also('a', shiftDown)}, true,
         "Ekrandaki TL tutarını gram altına çevirir (@)", 9, "@ : TL/ALTIN", click, true},
        {c::help, "help", "help", {key(0x70)}, true,
         "Yardım ve klavye kısayolları (@)", 10, "@ : yardım", click, true},
        {c::theme, "theme", "theme", {key(0x71)}, true,
         "Tema seçer (@: sonraki tema)", 10, "@ : sonraki tema", click, true},
        {c::font, "font", "font", {key(0x72)}, true,
         "Ekran yazısını seçer (@)", 10, "@ : sonraki ekran yazısı", click, true},
        // The system turns the Menu key and Shift+F10 into a context-menu request.
        {c::settings, "settings", "settings", {menuKey(0x5D, anyShift), menuKey(0x79, shiftDown)},
         false, "Ayarlar: " KALVORA_SETTINGS_ITEMS, 15, "@ : ayarlar (dişli düğmesi)",
         click, true},
        {c::buttons, "buttons", "buttons", {key(0x73, shiftUp)}, true,
         "Butonların biçimini ve derinliğini seçer (@)", 11, "@ : butonlar (keskin / yuvarlak)",
         click, true},
        // No button carries the key relief: the BUTONLAR button's tooltip names its key.
        {c::depth, "depth", "buttons", {key(0x73, shiftDown)}, false,
         "", 11, "@ : 2D / 3D / NORMAL", click, false},
        {c::refresh, "refresh", "refresh", {key(0x74)}, true,
         "Kurları hemen yeniler (@)", 12, "@ : kurları yenile", click, true},
        // The keyboard focus: the pressed button sounds and flashes, not the key.
        {c::focusNext, "focusNext", "", {key(0x09, shiftUp)}, false,
         "", 13, "@ : sonraki düğme", quiet, false},
        {c::focusPrevious, "focusPrevious", "", {key(0x09, shiftDown)}, false,
         "", 13, "@ : önceki düğme (odak çerçevesiyle gösterilir)", quiet, false},
        {c::pressFocused, "pressFocused", "", {key(0x20)}, false,
         "", 14, "@ : çerçeveli düğmeye bas (fareyle tıklayınca çerçeve gizlenir)", quiet, false},
        {c::roll, "roll", "", {key(0x75)}, false,
         "", 16, "@ : kağıt rulo (biten hesaplar; Enter sonucu ekrana alır, Esc kapatır)", click,
         false},
        // KDV and the decimals have no button. Shift, not the letter's case, picks KDV's
        // direction, as for the conversions.
        {c::kdvAdd, "kdv+", "", {typed('V', shiftUp), also('v', shiftUp)}, false,
         "", kdvHelpLine, "@ : KDV ekle", click, false},
        {c::kdvSubtract, "kdv-", "", {typed('V', shiftDown), also('v', shiftDown)}, false,
         "", kdvHelpLine, "@ : KDV çıkar", click, false},
        {c::kdvRate, "kdvrate", "", {key(0x77)}, false,
         "", kdvHelpLine, "@ : KDV oranı", click, false},
        {c::decimals, "decimals", "", {key(0x76, shiftUp)}, false,
         "", decimalsHelpLine, "@ : ondalık basamak (F, 0, 2, 3, 4, A)", click, false},
        {c::rounding, "rounding", "", {key(0x76, shiftDown)}, false,
         "", decimalsHelpLine, "@ : yuvarlama", click, false},
        // Pasting is silent like copying; Shift+Insert, the older key, is named nowhere.
        {c::paste, "paste", "", {ctrlKey('V'), unnamed(key(0x2D, shiftDown))}, false,
         "", kConveniencesLine, "@ : yapıştır", quiet, false},
        {c::onTop, "ontop", "", {ctrlKey('T')}, false,
         "", kConveniencesLine, "@ : her zaman üstte", click, false},
        {c::saveRoll, "saveRoll", "", {}, false,
         "", kConveniencesLine, "Rulo penceresinde Ctrl+S : dosyaya kaydet", quiet, false},
    };
    // clang-format on
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

// The UTF-8 bytes of one UTF-16 unit (never a surrogate here).
std::string utf8(unsigned u) {
    std::string s;
    if (u < 0x80) {
        s += static_cast<char>(u);
    } else if (u < 0x800) {
        s += static_cast<char>(0xC0 | (u >> 6));
        s += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (u >> 12));
        s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (u & 0x3F));
    }
    return s;
}

// The name of a virtual key by itself, as the tooltip and the help box write it.
std::string keyName(unsigned vk) {
    switch (vk) {
        case 0x08:
            return "Backspace";
        case 0x09:
            return "Tab";
        case 0x0D:
            return "Enter";
        case 0x1B:
            return "Esc";
        case 0x20:
            return "Boşluk";
        case 0x2D:
            return "Insert";
        case 0x2E:
            return "Delete";
        case 0x5D:
            return "Menü tuşu";
        default:
            break;
    }
    if (vk >= 0x70 && vk <= 0x87) return "F" + std::to_string(vk - 0x6F);
    return utf8(vk);  // letters and digits are their own virtual keys
}

// Replaces each "@" of text by keys.
std::string fill(std::string_view text, const std::string& keys) {
    std::string out;
    for (char ch : text)
        if (ch == '@')
            out += keys;
        else
            out += ch;
    return out;
}

// The names of a row's bindings that the tooltip (or the help box) names, joined by " veya ".
std::string namedKeys(const commandRow& r, bool tip) {
    std::string out;
    for (const keyBinding& b : r.keys) {
        if (!(tip ? b.inTip : b.inHelp)) continue;
        if (!out.empty()) out += " veya ";
        out += nameOf(b);
    }
    return out;
}

const commandRow* ownRow(std::string_view buttonID) {
    for (const commandRow& r : commandRows())
        if (r.shownOn == buttonID && r.ID == buttonID) return &r;
    return nullptr;
}

const keyBinding* firstTipBinding(const commandRow& r) {
    for (const keyBinding& b : r.keys)
        if (b.inTip) return &b;
    return nullptr;
}

}  // namespace

const std::vector<commandRow>& commandRows() {
    static const std::vector<commandRow> rows = makeRows();
    return rows;
}

const commandRow& rowOf(command c) {
    return commandRows()[static_cast<std::size_t>(c)];
}

std::optional<command> commandOf(std::string_view id) {
    for (const commandRow& r : commandRows())
        if (r.ID == id) return r.cmd;
    return std::nullopt;
}

std::string nameOf(const keyBinding& b) {
    std::string out;
    if (b.ctrl) out += "Ctrl+";
    if (b.shift == shiftState::down) out += "Shift+";
    return out + (b.via == route::character ? utf8(b.code) : keyName(b.code));
}

std::string markOf(const keyBinding& b) {
    std::string out;
    if (b.ctrl) out += "^";
    if (b.shift == shiftState::down) out += "⇧";
    if (b.via == route::character) return out + utf8(b.code);
    switch (b.code) {
        case 0x08:
            return out + "⌫";
        case 0x2E:
            return out + "Del";
        default:
            return out + keyName(b.code);
    }
}

std::string markText(std::string_view buttonID) {
    const commandRow* r = ownRow(buttonID);
    if (!r || !r->mark) return {};
    const keyBinding* b = firstTipBinding(*r);
    return b ? markOf(*b) : std::string();
}

std::string tipTextOf(std::string_view buttonID) {
    const commandRow* own = ownRow(buttonID);
    if (!own) return {};
    // Every row shown on the button names its keys, separated by commas.
    std::string keys;
    for (const commandRow& r : commandRows()) {
        if (r.shownOn != buttonID) continue;
        const std::string named = namedKeys(r, true);
        if (named.empty()) continue;
        if (!keys.empty()) keys += ", ";
        keys += named;
    }
    return fill(own->tip, keys);
}

std::string shortcutText(std::string_view buttonID) {
    // Asked for every key whenever screen readers' nodes are made: worked out once.
    static const std::vector<std::pair<std::string, std::string>> known = [] {
        std::vector<std::pair<std::string, std::string>> out;
        for (const commandRow& r : commandRows()) {
            if (r.shownOn != std::string_view(r.ID)) continue;
            if (const keyBinding* b = firstTipBinding(r)) out.emplace_back(r.ID, nameOf(*b));
        }
        return out;
    }();
    for (const auto& [id, text] : known)
        if (id == buttonID) return text;
    return {};
}

std::string helpLineText(int n) {
    std::string out;
    for (const commandRow& r : commandRows()) {
        if (r.helpLine != n || *r.help == '\0') continue;
        if (!out.empty())
            out += n == kdvHelpLine || n == decimalsHelpLine || n == kConveniencesLine ? "   "
                                                                                       : "      ";
        out += fill(r.help, namedKeys(r, false));
    }
    return out;
}

}  // namespace kalvora
