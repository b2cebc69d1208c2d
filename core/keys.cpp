#include "keys.h"

namespace kalvora {

namespace {

struct keyDef {
    const char* ID;
    const char* Label;
    const char* Hint;
    keyKind Kind;
    int X, Y, W, H;
};

// Short names of the kinds for the tables below.
constexpr keyKind num = keyKind::digit, op = keyKind::operation, fn = keyKind::function,
                  clr = keyKind::clear, hdr = keyKind::header;

// The header row, laid out from the right edge (482) leftwards with gaps of 5.
// clang-format off
const keyDef kHeaderKeys[] = {
    {"help",     "?",        "F1", hdr, 456, 22, 26, 26},
    {"settings", "",         "",   hdr, 425, 22, 26, 26},
    {"theme",    "TEMA",     "F2", hdr, 370, 22, 50, 26},
    {"buttons",  "BUTONLAR", "F4", hdr, 297, 22, 68, 26},
    {"font",     "YAZI",     "F3", hdr, 246, 22, 46, 26},
    {"refresh",  "KUR ↻",    "F5", hdr, 189, 22, 52, 26},
};

// The memory row (pitch 67, "gt" flush right) and the main block: rows at 336, 404, 472, 540,
// columns at 18, 97, 176, 255, 334, 413; "+" spans the last two rows of column 5.
const keyDef kLowerKeys[] = {
    {"mc",   "MC",  "^L",    fn,    18, 290, 57,  34},
    {"mr",   "MR",  "^R",    fn,    85, 290, 57,  34},
    {"m-",   "M−",  "^Q",    fn,   152, 290, 57,  34},
    {"m+",   "M+",  "^P",    fn,   219, 290, 57,  34},
    {"sqrt", "√",   "K",     fn,   286, 290, 57,  34},
    {"avg",  "ORT", "O",     fn,   353, 290, 57,  34},
    {"gt",   "GT",  "G",     fn,   425, 290, 57,  34},

    {"sign", "+/−", "F9",    op,    18, 336, 69,  56},
    {"7",    "7",   "",      num,   97, 336, 69,  56},
    {"8",    "8",   "",      num,  176, 336, 69,  56},
    {"9",    "9",   "",      num,  255, 336, 69,  56},
    {"mu",   "MU",  "U",     op,   334, 336, 69,  56},
    {"%",    "%",   "",      op,   413, 336, 69,  56},

    {"back", "►",   "⌫",     op,    18, 404, 69,  56},
    {"4",    "4",   "",      num,   97, 404, 69,  56},
    {"5",    "5",   "",      num,  176, 404, 69,  56},
    {"6",    "6",   "",      num,  255, 404, 69,  56},
    {"*",    "×",   "*",     op,   334, 404, 69,  56},
    {"/",    "÷",   "/",     op,   413, 404, 69,  56},

    {"c",    "C",   "Del",   clr,   18, 472, 69,  56},
    {"1",    "1",   "",      num,   97, 472, 69,  56},
    {"2",    "2",   "",      num,  176, 472, 69,  56},
    {"3",    "3",   "",      num,  255, 472, 69,  56},
    {"+",    "+",   "",      op,   334, 472, 69, 124},
    {"-",    "−",   "",      op,   413, 472, 69,  56},

    {"ac",   "AC",  "Esc",   clr,   18, 540, 69,  56},
    {"0",    "0",   "",      num,   97, 540, 69,  56},
    {"000",  "000", "S",     num,  176, 540, 69,  56},
    {".",    ",",   "",      num,  255, 540, 69,  56},
    {"=",    "=",   "Enter", op,   413, 540, 69,  56},
};
// clang-format on

button fromDef(const keyDef& d) {
    button b;
    b.ID = d.ID;
    b.Label = d.Label;
    b.Hint = d.Hint;
    b.Kind = d.Kind;
    b.X = d.X;
    b.Y = d.Y;
    b.W = d.W;
    b.H = d.H;
    return b;
}

}  // namespace

// clang-format off
const std::array<tipEntry, 32> tipTexts = {{
    {"help",     "Yardım ve klavye kısayolları (F1)"},
    {"settings", "Ayarlar: " KALVORA_SETTINGS_ITEMS},
    {"theme",    "Tema seçer (F2: sonraki tema)"},
    {"font",     "Ekran yazısını seçer (F3)"},
    {"buttons",  "Butonların biçimini ve derinliğini seçer (F4, Shift+F4)"},
    {"refresh",  "Kurları hemen yeniler (F5)"},
    {"cur0",     "Ekrandaki dolar tutarını TL'ye çevirir (D)"},
    {"cur1",     "Ekrandaki TL tutarını dolara çevirir (Shift+D)"},
    {"cur2",     "Ekrandaki euro tutarını TL'ye çevirir (E)"},
    {"cur3",     "Ekrandaki TL tutarını euroya çevirir (Shift+E)"},
    {"cur4",     "Ekrandaki gram altını TL'ye çevirir (A)"},
    {"cur5",     "Ekrandaki TL tutarını gram altına çevirir (Shift+A)"},
    {"mc",       "Belleği siler (Ctrl+L)"},
    {"mr",       "Bellekteki sayıyı ekrana getirir (Ctrl+R)"},
    {"m-",       "Ekrandaki sayıyı bellekten çıkarır (Ctrl+Q)"},
    {"m+",       "Ekrandaki sayıyı belleğe ekler (Ctrl+P)"},
    {"sqrt",     "Karekök alır (K)"},
    {"gt",       "Genel toplamı gösterir. İki kez basınca sıfırlanır (G)"},
    {"avg",      "Aritmetik ortalama: işlem satırındaki sayıların ortalamasını alır. "
                 "Örnek: 19 + 24 + 5 ORT → 16 (O)"},
    {"sign",     "Sayının işaretini değiştirir (F9)"},
    {"mu",       "Maliyet ve kâr marjından satış fiyatı hesaplar (U)"},
    {"%",        "Yüzde hesaplar (%)"},
    {"back",     "Son girilen rakamı siler (Backspace)"},
    {"*",        "Çarpma (*)"},
    {"/",        "Bölme (/)"},
    {"+",        "Toplama (+)"},
    {"-",        "Çıkarma (-)"},
    {"c",        "Son girilen sayıyı siler, işlem korunur (Delete)"},
    {"ac",       "Hesabı tamamen temizler. Bellek korunur (Esc)"},
    {"000",      "Üç sıfır ekler (S)"},
    {".",        "Ondalık virgülü koyar (, veya .)"},
    {"=",        "Sonucu gösterir (Enter)"},
}};
// clang-format on

void buildButtons(std::vector<button>& btnList) {
    btnList.clear();
    for (const keyDef& d : kHeaderKeys)
        btnList.push_back(fromDef(d));
    // The currency keys come in three pairs, 4 apart within a pair and 10 between pairs; the
    // even key of a pair converts into lira, the odd one (marked with the shift arrow) out of it.
    static const char* const kPairHints[3] = {"D", "E", "A"};
    for (int i = 0; i < 6; ++i) {
        button b;
        b.ID = "cur" + std::to_string(i);
        b.Label = curLabels[i];
        b.Hint = std::string(i % 2 ? "⇧" : "") + kPairHints[i / 2];
        b.Kind = keyKind::currency;
        b.X = i / 2 * 158 + i % 2 * 76 + 18;
        b.Y = 234;
        b.W = 72;
        b.H = 46;
        btnList.push_back(std::move(b));
    }
    for (const keyDef& d : kLowerKeys)
        btnList.push_back(fromDef(d));
}

int s(double v, double dpi) {
    if (!(dpi >= 96)) dpi = 96;
    return static_cast<int>(v * dpi / 96 + 0.5);
}

void layout(std::vector<button>& btnList, double dpi) {
    for (button& b : btnList)
        b.rc = rect{s(b.X, dpi), s(b.Y, dpi), s(b.X + b.W, dpi), s(b.Y + b.H, dpi)};
}

int hit(const std::vector<button>& btnList, int x, int y) {
    for (std::size_t i = 0; i < btnList.size(); ++i) {
        const rect& r = btnList[i].rc;
        if (r.L <= x && x < r.R && r.T <= y && y < r.B) return static_cast<int>(i);
    }
    return -1;
}

int index(const std::vector<button>& btnList, std::string_view id) {
    for (std::size_t i = 0; i < btnList.size(); ++i)
        if (btnList[i].ID == id) return static_cast<int>(i);
    return -1;
}

std::string_view tipText(std::string_view id) {
    for (const tipEntry& e : tipTexts)
        if (id == e.ID) return e.Text;
    return {};
}

}  // namespace kalvora
