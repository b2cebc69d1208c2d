#include "core/keys.h"

#include "core/command_table.h"

namespace kalvora {

namespace {

struct keyDef {
    const char* ID;
    const char* Label;
    keyKind Kind;
    int X, Y, W, H;
};

// Short names of the kinds for the tables below.
constexpr keyKind num = keyKind::digit, op = keyKind::operation, fn = keyKind::function,
                  clr = keyKind::clear, hdr = keyKind::header;

// The header row, laid out from the right edge (482) leftwards with gaps of 5.
// clang-format off
const keyDef kHeaderKeys[] = {
    {"help",     "?",        hdr, 456, 22, 26, 26},
    {"settings", "",         hdr, 425, 22, 26, 26},
    {"theme",    "TEMA",     hdr, 370, 22, 50, 26},
    {"buttons",  "BUTONLAR", hdr, 297, 22, 68, 26},
    {"font",     "YAZI",     hdr, 246, 22, 46, 26},
    {"refresh",  "KUR ↻",    hdr, 189, 22, 52, 26},
};

// The memory row (pitch 67, "gt" flush right) and the main block: rows at 336, 404, 472, 540,
// columns at 18, 97, 176, 255, 334, 413; "+" spans the last two rows of column 5.
const keyDef kLowerKeys[] = {
    {"mc",   "MC",  fn,    18, 290, 57,  34},
    {"mr",   "MR",  fn,    85, 290, 57,  34},
    {"m-",   "M−",  fn,   152, 290, 57,  34},
    {"m+",   "M+",  fn,   219, 290, 57,  34},
    {"sqrt", "√",   fn,   286, 290, 57,  34},
    {"avg",  "ORT", fn,   353, 290, 57,  34},
    {"gt",   "GT",  fn,   425, 290, 57,  34},

    {"sign", "+/−", op,    18, 336, 69,  56},
    {"7",    "7",   num,   97, 336, 69,  56},
    {"8",    "8",   num,  176, 336, 69,  56},
    {"9",    "9",   num,  255, 336, 69,  56},
    {"mu",   "MU",  op,   334, 336, 69,  56},
    {"%",    "%",   op,   413, 336, 69,  56},

    {"back", "►",   op,    18, 404, 69,  56},
    {"4",    "4",   num,   97, 404, 69,  56},
    {"5",    "5",   num,  176, 404, 69,  56},
    {"6",    "6",   num,  255, 404, 69,  56},
    {"*",    "×",   op,   334, 404, 69,  56},
    {"/",    "÷",   op,   413, 404, 69,  56},

    {"c",    "C",   clr,   18, 472, 69,  56},
    {"1",    "1",   num,   97, 472, 69,  56},
    {"2",    "2",   num,  176, 472, 69,  56},
    {"3",    "3",   num,  255, 472, 69,  56},
    {"+",    "+",   op,   334, 472, 69, 124},
    {"-",    "−",   op,   413, 472, 69,  56},

    {"ac",   "AC",  clr,   18, 540, 69,  56},
    {"0",    "0",   num,   97, 540, 69,  56},
    {"000",  "000", num,  176, 540, 69,  56},
    {".",    ",",   num,  255, 540, 69,  56},
    {"=",    "=",   op,   413, 540, 69,  56},
};
// clang-format on

button fromDef(const keyDef& d) {
    button b;
    b.ID = d.ID;
    b.Label = d.Label;
    b.Hint = markText(d.ID);
    b.Kind = d.Kind;
    b.X = d.X;
    b.Y = d.Y;
    b.W = d.W;
    b.H = d.H;
    return b;
}

}  // namespace

void buildButtons(std::vector<button>& btnList) {
    btnList.clear();
    for (const keyDef& d : kHeaderKeys)
        btnList.push_back(fromDef(d));
    // The currency keys come in three pairs, 4 apart within a pair and 10 between pairs; the
    // even key of a pair converts into lira, the odd one (marked with the shift arrow) out of it.
    for (int i = 0; i < 6; ++i) {
        button b;
        b.ID = "cur" + std::to_string(i);
        b.Label = curLabels[i];
        b.Hint = markText(b.ID);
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
    // Negated because every comparison with NaN is false: a plain dpi < 96 would let NaN through
    // to the cast, where converting it to int is undefined.
    if (!(dpi >= 96)) dpi = 96;
    // The cast cuts towards zero, so adding 0.5 rounds non-negative lengths to nearest: 57 at 144
    // dpi is 85.5, which becomes 86.
    return static_cast<int>(v * dpi / 96 + 0.5);
}

// Edges with the same table coordinate land on the same pixel: "+" (472 + 124) and "=" (540 + 56)
// both end at 596, which is 745 at 120 dpi.
void layout(std::vector<button>& btnList, double dpi) {
    for (button& b : btnList)
        b.rc = rect{s(b.X, dpi), s(b.Y, dpi), s(b.X + b.W, dpi), s(b.Y + b.H, dpi)};
}

int hit(const std::vector<button>& btnList, int x, int y) {
    for (std::size_t i = 0; i < btnList.size(); ++i) {
        const rect& r = btnList[i].rc;
        // The right and bottom edges lie outside, so faces that share an edge never both match,
        // and a face of zero size matches nothing.
        if (r.L <= x && x < r.R && r.T <= y && y < r.B) return static_cast<int>(i);
    }
    return -1;
}

int index(const std::vector<button>& btnList, std::string_view id) {
    for (std::size_t i = 0; i < btnList.size(); ++i)
        if (btnList[i].ID == id) return static_cast<int>(i);
    return -1;
}

const std::vector<tipEntry>& tipTexts() {
    static const std::vector<tipEntry> tips = [] {
        std::vector<tipEntry> out;
        std::vector<button> buttons;
        buildButtons(buttons);
        for (const button& b : buttons)
            if (std::string text = tipTextOf(b.ID); !text.empty())
                out.push_back({b.ID, std::move(text)});
        return out;
    }();
    return tips;
}

std::string_view tipText(std::string_view id) {
    for (const tipEntry& e : tipTexts())
        if (id == e.ID) return e.Text;
    return {};
}

}  // namespace kalvora
