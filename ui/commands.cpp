// Command activation and the changes of look: theme, seasonal theme, display font, key style and
// relief, and the window size (and the layout that fits the screen) that follows the theme.
// Every change is saved at once.
#include <string_view>

#include "app.h"
#include "calc.h"
#include "keys.h"
#include "season.h"
#include "settings.h"
#include "themes.h"

namespace kalvora {
namespace {

// The conversion number of "cur0" … "cur5", or -1.
int currencyNumber(std::string_view id) {
    if (id.size() == 4 && id.substr(0, 3) == "cur" && id[3] >= '0' && id[3] <= '5')
        return id[3] - '0';
    return -1;
}

}  // namespace

void app::activate(const std::string& id, bool fromKey) {
    if (tip >= 0) tip = -1;  // any command hides the tooltip
    if (fromKey) {
        // A click already sounded at the press and shows its key down; a key gets both here.
        keySound(id);
        int b = index(btnList, id);
        if (b >= 0) {
            flash = b;
            sys.setTimer(flashTimer, flashMs);
        }
    }

    const int themeCount = static_cast<int>(themes().size());
    if (int n = currencyNumber(id); n >= 0) {
        convert(n);
    } else if (id == "font") {
        if (fromKey)
            setFont(nextCode(font_, fontNames));
        else
            fontMenu();
    } else if (id == "help") {
        help();
    } else if (id == "theme") {
        if (fromKey)
            chooseTheme((theme + 1) % themeCount);
        else
            themeMenu();
    } else if (id == "buttons") {
        if (fromKey) {
            styleStep(nextCode(btnStyle, styleNames), depth);
        } else {
            auto [style, relief] = buttonMenu();
            styleStep(style, relief);
        }
    } else if (id == "depth") {
        // Only Shift+F4 gives it: no button carries this identifier.
        styleStep(btnStyle, nextCode(depth, depthNames));
    } else if (id == "refresh") {
        refresh(true);
    } else if (id == "settings") {
        settingsMenu();
    } else if (id == "roll") {
        toggleRoll();
    } else if (id == "decimals") {
        stepDecimals();  // F7
    } else if (id == "rounding") {
        stepRounding();  // Shift+F7
    } else if (id == "kdvrate") {
        stepKdvRate();  // F8
    } else {
        calc->Press(id);
    }
    recordFinished();
    invalidate();
}

void app::styleStep(keyStyle style, keyRelief relief) {
    if (!inTable(style, styleNames) || !inTable(relief, depthNames)) return;
    // Choosing the current pair again (or closing the menu) saves nothing and says nothing.
    if (style == btnStyle && relief == depth) return;
    btnStyle = style;
    depth = relief;
    changeSettings([&](Settings& settings) {
        settings.Button = styleNames[code(style)];
        settings.Depth = depthNames[code(relief)];
    });
    save();
    calc->Info =
        std::string("Butonlar: ") + styleNames[code(style)] + " · " + depthNames[code(relief)];
}

void app::chooseTheme(int i) {
    if (i < 0 || i >= static_cast<int>(themes().size())) return;
    if (set->Season) {
        // Picking a theme by hand ends the seasonal choice; setTheme's save records it.
        changeSettings([&](Settings& settings) { settings.Season = false; });
        setTheme(i);
        calc->Info = "Tema: " + themes()[i].Name + ". Mevsime göre tema kapatıldı.";
    } else {
        setTheme(i);
    }
}

void app::applySeason() {
    if (!set->Season) return;
    int i = themeIndex(SeasonTheme(sys.localTime()));
    // Only a change of season replaces the theme.
    if (i >= 0 && i != theme) setTheme(i);
}

void app::setTheme(int i) {
    if (i < 0 || i >= static_cast<int>(themes().size())) return;
    bool wasScene = themes()[theme].Scene;
    theme = i;
    if (themes()[i].Scene != wasScene) resizeWindow();
    changeSettings([&](Settings& settings) { settings.Theme = themes()[i].Name; });
    save();
    calc->Info = "Tema: " + themes()[i].Name;
}

void app::setFont(displayFace face) {
    if (!inTable(face, fontNames)) return;
    font_ = face;
    changeSettings([&](Settings& settings) { settings.Font = code(face); });
    save();
    calc->Info = std::string("Ekran yazısı: ") + fontNames[code(face)];
}

void app::resizeWindow() {
    // Before the window exists the platform does nothing: start-up sizes the window itself. A
    // scene's taller window may need a smaller layout to fit the work area, and a shorter one
    // may take the monitor's own dpi again.
    const windowPlace at = sys.place();
    if (at.work.R > at.work.L) fitLayout(at.work, at.frameW, at.frameH);
    sys.resizeClient(clientWidth(), clientHeight());
    keepOnScreen();
}

}  // namespace kalvora
