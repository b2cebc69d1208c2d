#include "ui/accessibility.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "core/calc.h"
#include "core/command_table.h"
#include "core/decimals.h"
#include "core/keys.h"
#include "core/rates.h"
#include "ui/app.h"
#include "ui/frame_layout.h"

namespace kalvora {

namespace {

// Spoken names: a reader says words, not the symbols on the faces.
// clang-format off
const std::array<std::pair<std::string_view, std::string_view>, 32> keyNames = {{
    {"000", "Üç sıfır"},       {".", "Virgül"},            {"+", "Artı"},
    {"-", "Eksi"},             {"*", "Çarpı"},             {"/", "Bölü"},
    {"=", "Eşittir"},          {"%", "Yüzde"},             {"sign", "İşaret değiştir"},
    {"back", "Son rakamı sil"}, {"mu", "Kâr marjı"},       {"c", "Girişi sil"},
    {"ac", "Tümünü sil"},      {"mc", "Belleği sil"},      {"mr", "Belleği getir"},
    {"m-", "Bellekten çıkar"}, {"m+", "Belleğe ekle"},     {"sqrt", "Karekök"},
    {"avg", "Ortalama"},       {"gt", "Genel toplam"},     {"cur0", "Dolardan TL'ye"},
    {"cur1", "TL'den dolara"}, {"cur2", "Eurodan TL'ye"},  {"cur3", "TL'den euroya"},
    {"cur4", "Altından TL'ye"}, {"cur5", "TL'den altına"}, {"help", "Yardım"},
    {"settings", "Ayarlar"},   {"theme", "Tema"},          {"buttons", "Butonlar"},
    {"font", "Ekran yazısı"},  {"refresh", "Kurları yenile"},
}};
// clang-format on

// The indicators as painting shows them, joined by single spaces for speech, then the fixed
// decimals and the rounding in words.
std::string indicators(const Calc& calc) {
    std::string out;
    auto add = [&](const char* mark) { out += (out.empty() ? "" : " ") + std::string(mark); };
    if (!calc.Mem.is_zero()) add("M");
    if (!calc.GT.is_zero()) add("GT");
    if (!calc.Err.empty()) add("E");
    if (std::string mode = modeWords(calc.Decimals, calc.Rounding); !mode.empty())
        out += (out.empty() ? "" : ", ") + mode;
    return out;
}

accNode text(std::string name, rect location) {
    accNode n;
    n.role = accRole::staticText;
    n.name = std::move(name);
    n.location = location;
    return n;
}

bool sameRect(const rect& a, const rect& b) {
    return a.L == b.L && a.T == b.T && a.R == b.R && a.B == b.B;
}

}  // namespace

std::string_view keyName(std::string_view id) {
    if (id.size() == 1 && id[0] >= '0' && id[0] <= '9') return id;
    for (const auto& [key, name] : keyNames)
        if (key == id) return name;
    return {};
}

std::vector<accNode> accNodes(const app& a) {
    const auto [rates, rateMsg, loading] = a.refresher.state();
    const Calc& calc = *a.calc;
    std::vector<accNode> nodes;
    nodes.reserve(accFirstKey + a.btnList.size());

    accNode display = text(accDisplayName, numberBox(a.dpi));
    display.value = calc.Display();
    display.description = indicators(calc);
    nodes.push_back(std::move(display));
    // The tape is right-aligned, so the box it has without indicators always holds it.
    nodes.push_back(text(calc.Tape(), tapeBox(a.dpi, 0)));
    nodes.push_back(text(calc.Info, statusBox(a.dpi)));
    nodes.push_back(text(rateMsg, rateBox(a.dpi)));

    for (std::size_t i = 0; i < a.btnList.size(); ++i) {
        const button& b = a.btnList[i];
        const int k = static_cast<int>(i);
        accNode n;
        n.role = accRole::pushButton;
        n.name = std::string(keyName(b.ID));
        n.description = std::string(tipText(b.ID));
        n.shortcut = shortcutText(b.ID);
        n.defaultAction = accPressAction;
        // As painting draws it: down while held under the pointer, or flashed by a key.
        n.pressed = (k == a.pressed && k == a.hover) || k == a.flash;
        if (a.modal) {
            n.unavailable = true;  // a menu or the message box has the input
        } else if (b.ID == "refresh") {
            n.unavailable = loading;
        } else if (b.ID.size() == 4 && b.ID.compare(0, 3, "cur") == 0) {
            const int pair = (b.ID[3] - '0') / 2;
            const std::optional<Rat>* rate = nullptr;
            if (rates) rate = pair == 0 ? &rates->USD : pair == 1 ? &rates->EUR : &rates->GOLD;
            n.unavailable = !(rate && rate->has_value());
        }
        n.location = b.rc;
        nodes.push_back(std::move(n));
    }
    return nodes;
}

int spatialNeighbour(const std::vector<rect>& places, int from, direction d) {
    if (from < 0 || from >= static_cast<int>(places.size())) return -1;
    const rect& f = places[static_cast<std::size_t>(from)];
    const bool across = d == direction::left || d == direction::right;
    // Ranked by (gap along, twice the distance of centres across).
    std::pair<long, long> best{};
    int found = -1;
    for (int i = 0; i < static_cast<int>(places.size()); ++i) {
        if (i == from) continue;
        const rect& c = places[static_cast<std::size_t>(i)];
        long gap = 0;
        switch (d) {
            case direction::up:
                gap = static_cast<long>(f.T) - c.B;
                break;
            case direction::down:
                gap = static_cast<long>(c.T) - f.B;
                break;
            case direction::left:
                gap = static_cast<long>(f.L) - c.R;
                break;
            case direction::right:
                gap = static_cast<long>(c.L) - f.R;
                break;
        }
        if (gap < 0) continue;  // not wholly beyond the edge
        const bool shares = across ? c.T < f.B && f.T < c.B : c.L < f.R && f.L < c.R;
        if (!shares) continue;  // off to one side
        const long offset = across ? std::labs((static_cast<long>(c.T) + c.B) - (f.T + f.B))
                                   : std::labs((static_cast<long>(c.L) + c.R) - (f.L + f.R));
        const std::pair<long, long> rank{gap, offset};
        if (found < 0 || rank < best) {
            best = rank;
            found = i;
        }
    }
    return found;
}

int accFocus(const app& a) {
    const bool onKey = a.focus >= 0 && a.focus < static_cast<int>(a.btnList.size());
    return a.focusCues && onKey ? accFirstKey + a.focus : accDisplay;
}

std::vector<accChange> accChanges(const std::vector<accNode>& before,
                                  const std::vector<accNode>& after) {
    std::vector<accChange> out;
    const bool whole = before.size() != after.size();
    for (std::size_t i = 0; i < after.size(); ++i) {
        accChange c;
        c.node = static_cast<int>(i);
        if (whole) {
            c.name = c.value = c.description = c.state = c.location = true;
        } else {
            const accNode& x = before[i];
            const accNode& y = after[i];
            c.name = x.name != y.name;
            c.value = x.value != y.value;
            c.description = x.description != y.description || x.shortcut != y.shortcut;
            c.state = x.pressed != y.pressed || x.unavailable != y.unavailable;
            c.location = !sameRect(x.location, y.location);
        }
        if (c.name || c.value || c.description || c.state || c.location) out.push_back(c);
    }
    return out;
}

}  // namespace kalvora
