// The accessibility model: the 46 nodes a screen reader sees, their names, values, descriptions,
// shortcuts, states and places, and the changes between two pictures. Names, shortcuts and
// places are written out here as a user reads them on the keys, not taken from the program's
// tables.
#include "ui/accessibility.h"

#include <map>

#include "tests/ui/shell_fixture.h"

namespace kalvora {

// Rectangles compared and printed by the checks below (found through the type's namespace).
bool operator==(const rect& a, const rect& b) {
    // All four edges must match exactly, so a place that is one pixel off fails the check.
    return a.L == b.L && a.T == b.T && a.R == b.R && a.B == b.B;
}
std::ostream& operator<<(std::ostream& o, const rect& r) {
    // The edges print in the order left, top, right, bottom, the same order as the rectangles in
    // the place table, so a failure can be compared with it directly.
    return o << "(" << r.L << ", " << r.T << ", " << r.R << ", " << r.B << ")";
}

namespace {

// The spoken names, by key identifier.
const std::map<std::string, std::string> spokenNames = {
    {"0", "0"},
    {"1", "1"},
    {"2", "2"},
    {"3", "3"},
    {"4", "4"},
    {"5", "5"},
    {"6", "6"},
    {"7", "7"},
    {"8", "8"},
    {"9", "9"},
    {"000", "Üç sıfır"},
    {".", "Virgül"},
    {"+", "Artı"},
    {"-", "Eksi"},
    {"*", "Çarpı"},
    {"/", "Bölü"},
    {"=", "Eşittir"},
    {"%", "Yüzde"},
    {"sign", "İşaret değiştir"},
    {"back", "Son rakamı sil"},
    {"mu", "Kâr marjı"},
    {"c", "Girişi sil"},
    {"ac", "Tümünü sil"},
    {"mc", "Belleği sil"},
    {"mr", "Belleği getir"},
    {"m-", "Bellekten çıkar"},
    {"m+", "Belleğe ekle"},
    {"sqrt", "Karekök"},
    {"avg", "Ortalama"},
    {"gt", "Genel toplam"},
    {"cur0", "Dolardan TL'ye"},
    {"cur1", "TL'den dolara"},
    {"cur2", "Eurodan TL'ye"},
    {"cur3", "TL'den euroya"},
    {"cur4", "Altından TL'ye"},
    {"cur5", "TL'den altına"},
    {"help", "Yardım"},
    {"settings", "Ayarlar"},
    {"theme", "Tema"},
    {"buttons", "Butonlar"},
    {"font", "Ekran yazısı"},
    {"refresh", "Kurları yenile"},
};

// The key order of the window, top-right to bottom-right.
const char* const keyOrder[] = {
    "help", "settings", "theme", "buttons", "font", "refresh", "cur0", "cur1", "cur2",
    "cur3", "cur4",     "cur5",  "mc",      "mr",   "m-",      "m+",   "sqrt", "avg",
    "gt",   "sign",     "7",     "8",       "9",    "mu",      "%",    "back", "4",
    "5",    "6",        "*",     "/",       "c",    "1",       "2",    "3",    "+",
    "-",    "ac",       "0",     "000",     ".",    "=",
};

using accessibilityTest = shellTest;

TEST_F(accessibilityTest, FourTextsThenTheKeysByTheirSpokenNames) {
    start();
    const std::vector<accNode> nodes = accNodes(viewOf(*a));
    ASSERT_EQ(nodes.size(), 46u);
    EXPECT_EQ(nodes[accDisplay].name, "Ekran");
    for (int i = 0; i < accFirstKey; ++i) {
        EXPECT_EQ(nodes[i].role, accRole::staticText) << i;
        EXPECT_TRUE(nodes[i].defaultAction.empty()) << i;
    }
    // Empty texts are present with empty names.
    EXPECT_EQ(nodes[accTape].name, "");
    EXPECT_EQ(nodes[accStatus].name, "");
    EXPECT_EQ(nodes[accRateLine].name, "");
    for (int k = 0; k < 42; ++k) {
        const accNode& n = nodes[accFirstKey + k];
        EXPECT_EQ(n.role, accRole::pushButton) << keyOrder[k];
        EXPECT_EQ(n.name, spokenNames.at(keyOrder[k])) << keyOrder[k];
        EXPECT_EQ(n.defaultAction, "Bas") << keyOrder[k];
    }
    EXPECT_EQ(keyName("depth"), "");
}

TEST_F(accessibilityTest, DisplayValueAndIndicatorsTextLinesAndRateLine) {
    start();
    type("1234,5");
    auto nodes = accNodes(viewOf(*a));
    EXPECT_EQ(nodes[accDisplay].value, "1.234,5");
    EXPECT_EQ(nodes[accDisplay].description, "");
    a->activate("m+", false);
    type("+2=");
    nodes = accNodes(viewOf(*a));
    EXPECT_EQ(nodes[accTape].name, a->calc->Tape());
    EXPECT_FALSE(nodes[accTape].name.empty());
    a->activate("gt", false);
    nodes = accNodes(viewOf(*a));
    EXPECT_EQ(nodes[accDisplay].description, "M GT");

    // The error state: "HATA" with the E indicator, and the reason on the status line.
    type("99999999999999999999*10=");
    nodes = accNodes(viewOf(*a));
    EXPECT_EQ(nodes[accDisplay].value, "HATA");
    EXPECT_EQ(nodes[accDisplay].description, "M GT E");
    EXPECT_FALSE(nodes[accStatus].name.empty());
    EXPECT_EQ(nodes[accStatus].name, a->calc->Info);

    a->refresher.setRateMsg("1 USD = 34,12 TL");
    EXPECT_EQ(accNodes(viewOf(*a))[accRateLine].name, "1 USD = 34,12 TL");
}

TEST_F(accessibilityTest, KeysDescribeThemselvesByTheirTooltipAndItsShortcut) {
    start();
    struct Case {
        const char* id;
        const char* tip;
        const char* shortcut;
    };
    const Case cases[] = {
        {"help", "Yardım ve klavye kısayolları (F1)", "F1"},
        {"theme", "Tema seçer (F2: sonraki tema)", "F2"},
        {"buttons", "Butonların biçimini ve derinliğini seçer (F4, Shift+F4)", "F4"},
        {"refresh", "Kurları hemen yeniler (F5)", "F5"},
        {"cur1", "Ekrandaki TL tutarını dolara çevirir (Shift+D)", "Shift+D"},
        {"m+", "Ekrandaki sayıyı belleğe ekler (Ctrl+P)", "Ctrl+P"},
        {"avg",
         "Aritmetik ortalama: işlem satırındaki sayıların ortalamasını alır. Örnek: 19 + 24 + 5 "
         "ORT → 16 (O)",
         "O"},
        {"%", "Yüzde hesaplar (%)", "%"},
        {"back", "Son girilen rakamı siler (Backspace)", "Backspace"},
        {".", "Ondalık virgülü koyar (, veya .)", ","},
        {"=", "Sonucu gösterir (Enter)", "Enter"},
        {"settings",
         "Ayarlar: mevsime göre tema, tuş sesleri, kağıt rulo kaydı, ondalık basamak, yuvarlama, "
         "KDV oranı, her zaman üstte, bellek ve GT'nin saklanması",
         ""},
        {"7", "", ""},
    };
    const auto nodes = accNodes(viewOf(*a));
    for (const Case& c : cases) {
        const accNode& n = nodes[accFirstKey + index(a->btnList, c.id)];
        EXPECT_EQ(n.description, c.tip) << c.id;
        EXPECT_EQ(n.shortcut, c.shortcut) << c.id;
    }
}

TEST_F(accessibilityTest, PressedAsDrawnAndUnavailableWhileAKeyCannotAct) {
    start();
    const int seven = accFirstKey + index(a->btnList, "7");
    auto [x, y] = centre("7");
    a->onMouseMove(x, y);
    a->onLButtonDown(x, y);
    EXPECT_TRUE(accNodes(viewOf(*a))[seven].pressed);
    auto [ox, oy] = centre("8");
    a->onMouseMove(ox, oy);  // dragged off: drawn up again
    EXPECT_FALSE(accNodes(viewOf(*a))[seven].pressed);
    a->onLButtonUp(ox, oy);
    a->activate("7", true);  // the keyboard flash
    EXPECT_TRUE(accNodes(viewOf(*a))[seven].pressed);
    a->onTimer(flashTimer);
    EXPECT_FALSE(accNodes(viewOf(*a))[seven].pressed);

    // No rates: every currency key is unavailable; TCMB's rates have no gold.
    auto cur = [&](int i) {
        return accNodes(viewOf(*a))[accFirstKey + index(a->btnList, "cur" + std::to_string(i))];
    };
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(cur(i).unavailable) << i;
    feeds.truncgilError = "HTTP 503";
    feeds.hold();
    a->refresh(true);
    const int refresh = accFirstKey + index(a->btnList, "refresh");
    EXPECT_TRUE(accNodes(viewOf(*a))[refresh].unavailable);
    feeds.release();
    deliverReports();
    EXPECT_FALSE(accNodes(viewOf(*a))[refresh].unavailable);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(cur(i).unavailable) << i;
    EXPECT_TRUE(cur(4).unavailable);
    EXPECT_TRUE(cur(5).unavailable);
}

TEST_F(accessibilityTest, PlacesInClientPixelsAt96And120Dpi) {
    struct Case {
        double dpi;
        rect display, tape, status, rateLine, seven, plus;
    };
    const Case cases[] = {
        {96,
         {36, 98, 462, 168},
         {60, 76, 464, 98},
         {36, 170, 464, 189},
         {18, 212, 482, 232},
         {97, 336, 166, 392},
         {334, 472, 403, 596}},
        {120,
         {46, 123, 578, 210},
         {76, 96, 580, 123},
         {46, 212, 580, 236},
         {23, 265, 603, 290},
         {121, 420, 208, 490},
         {418, 590, 504, 745}},
    };
    for (const Case& c : cases) {
        start("", c.dpi);
        const auto nodes = accNodes(viewOf(*a));
        EXPECT_EQ(nodes[accDisplay].location, c.display) << c.dpi;
        EXPECT_EQ(nodes[accTape].location, c.tape) << c.dpi;
        EXPECT_EQ(nodes[accStatus].location, c.status) << c.dpi;
        EXPECT_EQ(nodes[accRateLine].location, c.rateLine) << c.dpi;
        EXPECT_EQ(nodes[accFirstKey + 20].location, c.seven) << c.dpi;
        EXPECT_EQ(nodes[accFirstKey + 35].location, c.plus) << c.dpi;
    }
}

TEST_F(accessibilityTest, TheReaderFocusIsTheKeyWithTheRingElseTheDisplay) {
    start();
    EXPECT_EQ(accFocus(viewOf(*a)), accDisplay);  // "=" has the focus, hidden
    a->onKeyDown(0x09);                           // Tab
    EXPECT_EQ(accFocus(viewOf(*a)), accFirstKey + index(a->btnList, "refresh"));
    a->onKeyDown(0x09);
    EXPECT_EQ(accFocus(viewOf(*a)), accFirstKey + index(a->btnList, "font"));
    // A click hides the ring: the reader is back on the display.
    const rect& r = a->btnList[index(a->btnList, "7")].rc;
    a->onLButtonDown(r.L + 2, r.T + 2);
    a->onLButtonUp(r.L + 2, r.T + 2);
    EXPECT_EQ(accFocus(viewOf(*a)), accDisplay);
    // Moved by a reader, to a key and back to the display.
    a->focusButton(index(a->btnList, "%"));
    EXPECT_EQ(accFocus(viewOf(*a)), accFirstKey + index(a->btnList, "%"));
    a->focusDisplay();
    EXPECT_EQ(accFocus(viewOf(*a)), accDisplay);
    // The window's focus is the Windows side's business (get_accFocus answers nothing without
    // it); the node stays the same.
    a->focusButton(index(a->btnList, "%"));
    a->onWindowFocus(false);
    EXPECT_EQ(accFocus(viewOf(*a)), accFirstKey + index(a->btnList, "%"));
}

TEST_F(accessibilityTest, ChangesNameOnlyWhatDiffers) {
    start();
    auto before = accNodes(viewOf(*a));
    EXPECT_TRUE(accChanges(before, accNodes(viewOf(*a))).empty());
    // The first picture: every node, in every respect.
    const auto all = accChanges({}, before);
    ASSERT_EQ(all.size(), 46u);
    EXPECT_TRUE(all[45].name && all[45].value && all[45].location);

    a->activate("7", false);  // a click: no flash
    auto after = accNodes(viewOf(*a));
    auto changes = accChanges(before, after);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].node, accDisplay);
    EXPECT_TRUE(changes[0].value);
    EXPECT_FALSE(changes[0].name || changes[0].description || changes[0].location);

    // "+" writes the tape and keeps the value: only the tape's name changes.
    before = after;
    a->activate("+", false);
    after = accNodes(viewOf(*a));
    changes = accChanges(before, after);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].node, accTape);
    EXPECT_TRUE(changes[0].name);
    EXPECT_FALSE(changes[0].value);

    // A key from the keyboard flashes: the display's value and the key's state.
    before = after;
    a->activate("5", true);
    changes = accChanges(before, accNodes(viewOf(*a)));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].node, accDisplay);
    EXPECT_EQ(changes[1].node, accFirstKey + index(a->btnList, "5"));
    EXPECT_TRUE(changes[1].state);
    EXPECT_FALSE(changes[1].name || changes[1].value);

    // M+ adds the indicator: a description change of the display.
    a->activate("ac", false);
    a->activate("3", false);
    before = accNodes(viewOf(*a));
    a->activate("m+", false);
    changes = accChanges(before, accNodes(viewOf(*a)));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0].description);

    // Another dpi moves every node.
    before = accNodes(viewOf(*a));
    a->initKeys(144);
    changes = accChanges(before, accNodes(viewOf(*a)));
    ASSERT_EQ(changes.size(), 46u);
    for (const accChange& c : changes)
        EXPECT_TRUE(c.location) << c.node;
}

TEST_F(accessibilityTest, PressButtonDoesWhatAClickDoes) {
    start();
    a->set->Sound = true;
    a->onMouseMove(centre("8").first, centre("8").second);
    a->onTimer(tipTimer);  // a tooltip is shown
    for (const char* id : {"7", "+", "5", "="})
        a->pressButton(button(id));
    EXPECT_EQ(display(), "12");
    EXPECT_EQ(a->pointer.tip, -1);
    EXPECT_EQ(a->pointer.flash, -1);  // no keyboard flash
    ASSERT_EQ(sys.sounds.size(), 4u);
    EXPECT_EQ(sys.sounds[3], &a->equalsWav);
    // Header buttons behave as clicked: "help" opens its box, "theme" its menu.
    a->pressButton(button("help"));
    EXPECT_EQ(sys.boxCaption, "Yardım");
    a->pressButton(button("theme"));
    EXPECT_EQ(sys.count("popupMenu 370 50"), 1);
    sys.clear();
    a->pressButton(-1);
    a->pressButton(42);
    EXPECT_TRUE(sys.calls.empty());
}

// Spatial navigation by the places of the nodes: the key table's rows and columns, the display's
// rows stacked above the rate line, the header above them. The answers follow from the layout
// (keys in 96-dpi units, the texts as placed above) and hold at every dpi.
TEST_F(accessibilityTest, NeighboursInEachDirectionByTheirPlaces) {
    const std::map<std::string, int> texts = {
        {"display", accDisplay}, {"tape", accTape}, {"status", accStatus}, {"rate", accRateLine}};
    struct Case {
        const char* from;
        direction d;
        const char* to;  // "" at an edge
    };
    using D = direction;
    const Case cases[] = {
        // Along a row, and its ends.
        {"7", D::right, "8"},
        {"9", D::right, "mu"},
        {"%", D::right, ""},
        {"7", D::left, "sign"},
        {"sign", D::left, ""},
        {"cur1", D::right, "cur2"},
        {"refresh", D::right, "font"},
        {"help", D::left, "settings"},
        {"help", D::right, ""},
        {"refresh", D::left, ""},
        // The double-height "+" is the neighbour of both rows beside it; from it, the upper one
        // comes first of two equally near.
        {"3", D::right, "+"},
        {".", D::right, "+"},
        {"=", D::left, "+"},
        {"-", D::left, "+"},
        {"+", D::right, "-"},
        // Along a column, and its ends.
        {"sign", D::down, "back"},
        {"3", D::down, "."},
        {"-", D::down, "="},
        {"=", D::up, "-"},
        {"mu", D::down, "*"},
        {"ac", D::down, ""},
        {"0", D::down, ""},
        {"+", D::down, ""},
        // Between rows of other widths: the key above or below that shares most of the column.
        {"sign", D::up, "mc"},
        {"7", D::up, "mr"},
        {"mc", D::up, "cur0"},
        {"gt", D::up, "cur5"},
        {"gt", D::down, "%"},
        {"sqrt", D::down, "9"},
        {"avg", D::down, "mu"},
        // The texts: the rate line above the currency keys, the display's rows, the header.
        {"cur3", D::up, "rate"},
        {"rate", D::up, "status"},
        {"status", D::up, "display"},
        {"display", D::up, "tape"},
        {"tape", D::up, "font"},
        {"help", D::up, ""},
        {"help", D::down, "tape"},
        {"refresh", D::down, "tape"},
        {"tape", D::down, "display"},
        {"display", D::down, "status"},
        {"status", D::down, "rate"},
        {"rate", D::down, "cur2"},
        {"display", D::left, ""},
        {"tape", D::right, ""},
    };
    for (double dpi : {96.0, 144.0}) {
        start("", dpi);
        std::vector<rect> places;
        for (const accNode& n : accNodes(viewOf(*a)))
            places.push_back(n.location);
        auto node = [&](const std::string& name) {
            const auto t = texts.find(name);
            return t != texts.end() ? t->second : accFirstKey + button(name);
        };
        for (const Case& c : cases) {
            const int want = *c.to ? node(c.to) : -1;
            EXPECT_EQ(spatialNeighbour(places, node(c.from), c.d), want)
                << c.from << " " << static_cast<int>(c.d) << " at " << dpi;
        }
    }
}

TEST(SpatialNeighbour, TheNearestOfTheSameRowOrColumn) {
    const rect a{0, 0, 10, 10};
    const rect sameRow{40, 0, 50, 10};      // far, but in a's row
    const rect nearer{20, 9, 30, 19};       // nearer, and a pixel of a's row
    const rect lowerRight{12, 20, 22, 30};  // near, but below a's row
    const rect overlapping{5, 2, 15, 8};    // not wholly right of a
    EXPECT_EQ(spatialNeighbour({a, lowerRight, sameRow, overlapping}, 0, direction::right), 2);
    EXPECT_EQ(spatialNeighbour({a, sameRow, nearer}, 0, direction::right), 2);
    // Diagonally off is no neighbour: that way lies the edge.
    EXPECT_EQ(spatialNeighbour({a, lowerRight, overlapping}, 0, direction::right), -1);
    EXPECT_EQ(spatialNeighbour({a, lowerRight}, 0, direction::down), -1);
    const rect below{8, 30, 18, 40};  // two pixels of a's column
    EXPECT_EQ(spatialNeighbour({a, lowerRight, below}, 0, direction::down), 2);
    EXPECT_EQ(spatialNeighbour({a, below}, 0, direction::up), -1);
    // Equally near and equally centred: the first in order.
    const rect upper{20, -2, 30, 4}, lower{20, 6, 30, 12};
    EXPECT_EQ(spatialNeighbour({a, lower, upper}, 0, direction::right), 1);
    EXPECT_EQ(spatialNeighbour({a, upper, lower}, 0, direction::right), 1);
    // Closer centre across the direction wins between equally near.
    const rect level{20, 1, 30, 9};
    EXPECT_EQ(spatialNeighbour({a, upper, level}, 0, direction::right), 2);
    EXPECT_EQ(spatialNeighbour({a}, 0, direction::left), -1);
    EXPECT_EQ(spatialNeighbour({a}, 1, direction::left), -1);
    EXPECT_EQ(spatialNeighbour({}, 0, direction::left), -1);
    EXPECT_EQ(spatialNeighbour({a, sameRow}, -1, direction::right), -1);
}

}  // namespace
}  // namespace kalvora
