/*
 * Turns a windowView into the flat list of nodes a screen reader sees, and answers questions about
 * that list. accNodes puts four text nodes first and then one button for each key in view order,
 * so a node is known by its index alone. accFocus maps the focused key to such an index, and
 * accChanges compares two lists index by index. spatialNeighbour works apart from the nodes, on
 * plain rectangles. Nothing here keeps state between calls, so the caller holds the earlier list
 * for comparison.
 */
#include "ui/accessibility.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "core/command_table.h"
#include "core/decimals.h"
#include "core/keys.h"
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
std::string indicators(const windowView& v) {
    std::string out;
    auto add = [&](const char* mark) { out += (out.empty() ? "" : " ") + std::string(mark); };
    if (v.memory) add("M");
    if (v.grandTotal) add("GT");
    if (v.error) add("E");
    // The comma appears only when a mark came before: memory and error give "M E, " and then the
    // mode words, while no marks give the mode words alone.
    if (std::string mode = modeWords(v.decimals, v.rounding); !mode.empty())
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

// A single digit is its own name, and the view returned then points into the caller's id, so it
// must not outlive that text. "000" is longer and is found in the table. An unknown id gives an
// empty view.
std::string_view keyName(std::string_view id) {
    if (id.size() == 1 && id[0] >= '0' && id[0] <= '9') return id;
    for (const auto& [key, name] : keyNames)
        if (key == id) return name;
    return {};
}

std::vector<accNode> accNodes(const windowView& v) {
    std::vector<accNode> nodes;
    // accFirstKey has to equal the number of text nodes pushed before the key loop, since accFocus
    // adds the key's index to it. A text node added or removed here needs that constant changed
    // too.
    nodes.reserve(accFirstKey + v.keys.size());

    accNode display = text(accDisplayName, numberBox(v.dpi));
    // The number goes in the value beside a fixed name, so accChanges reports a new number as a
    // value change. The tape, status and rate texts are names, so their changes are name changes.
    display.value = v.number;
    display.description = indicators(v);
    nodes.push_back(std::move(display));
    // The tape is right-aligned, so the box it has without indicators always holds it.
    nodes.push_back(text(v.tape, tapeBox(v.dpi, 0)));
    nodes.push_back(text(v.status, statusBox(v.dpi)));
    nodes.push_back(text(v.rate, rateBox(v.dpi)));

    for (const keyView& k : v.keys) {
        const button& b = k.key;
        accNode n;
        n.role = accRole::pushButton;
        n.name = std::string(keyName(b.ID));
        n.description = std::string(tipText(b.ID));
        n.shortcut = shortcutText(b.ID);
        n.defaultAction = accPressAction;
        n.pressed = k.down;  // as painting draws it
        n.unavailable = k.unavailable;
        n.location = b.rc;
        nodes.push_back(std::move(n));
    }
    return nodes;
}

// Finds the nearest rectangle lying wholly beyond the edge of places[from] in direction d and
// overlapping it on the other axis. Returns its index, or -1 when there is none or from is out of
// range.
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
        // The comparisons are strict, so rectangles that only touch do not share a span: moving
        // right from one with T 0 and B 10, a candidate with T 10 is skipped, one with T 8 is
        // kept.
        const bool shares = across ? c.T < f.B && f.T < c.B : c.L < f.R && f.L < c.R;
        if (!shares) continue;  // off to one side
        // T + B is twice the centre, which avoids halves. From T 0, B 10 to T 8, B 18 the offset
        // is 26 - 10 = 16; at an equal gap, a candidate level with the start has offset 0 and
        // wins.
        const long offset = across ? std::labs((static_cast<long>(c.T) + c.B) - (f.T + f.B))
                                   : std::labs((static_cast<long>(c.L) + c.R) - (f.L + f.R));
        const std::pair<long, long> rank{gap, offset};
        // The first match must be taken through found < 0, because best starts at {0, 0} and no
        // rank is below that. On a full tie the earlier index stays.
        if (found < 0 || rank < best) {
            best = rank;
            found = i;
        }
    }
    return found;
}

int accFocus(const windowView& v) {
    // A negative focus means no key has it, and the display node stands in.
    return v.focus >= 0 ? accFirstKey + v.focus : accDisplay;
}

std::vector<accChange> accChanges(const std::vector<accNode>& before,
                                  const std::vector<accNode>& after) {
    std::vector<accChange> out;
    // With different lengths the indexes no longer pair up, so each node of the new list is marked
    // as changed in full and before is not read.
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
            // The shortcut has no flag of its own and counts as description, as pressed and
            // unavailable both count as state. A key that only goes down thus yields one entry
            // with state alone set.
            c.description = x.description != y.description || x.shortcut != y.shortcut;
            c.state = x.pressed != y.pressed || x.unavailable != y.unavailable;
            c.location = !sameRect(x.location, y.location);
        }
        if (c.name || c.value || c.description || c.state || c.location) out.push_back(c);
    }
    return out;
}

}  // namespace kalvora
