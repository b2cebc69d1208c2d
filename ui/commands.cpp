// Command activation and the changes of look: theme, seasonal theme, display font, key style and
// relief, and the window size (and the layout that fits the screen) that follows the theme.
// Every change is saved at once.
#include <optional>
#include <string_view>

#include "core/calc.h"
#include "core/keys.h"
#include "core/season.h"
#include "core/settings.h"
#include "core/themes.h"
#include "ui/app.h"

namespace kalvora {

void app::activate(std::string_view id, bool fromKey) {
    if (const std::optional<command> c = commandOf(id)) activate(*c, fromKey);
}

void app::activate(command c, bool fromKey) {
    pointer.hideTip();  // any command hides the tooltip
    const commandRow& row = rowOf(c);
    if (fromKey) {
        // A click already sounded at the press and shows its key down; a key gets both here.
        keySound(c);
        int b = row.flashes ? index(btnList, row.shownOn) : -1;
        if (b >= 0) {
            pointer.flash = b;
            sys.setTimer(flashTimer, flashMs);
        }
    }

    const int themeCount = static_cast<int>(themes().size());
    switch (c) {
        case command::dollarToLira:
        case command::liraToDollar:
        case command::euroToLira:
        case command::liraToEuro:
        case command::goldToLira:
        case command::liraToGold:
            convert(code(c) - code(command::dollarToLira));
            break;
        case command::font:
            if (fromKey)
                setFont(nextCode(looks.font_, fontNames));
            else
                fontMenu();
            break;
        case command::help:
            help();
            break;
        case command::theme:
            if (fromKey)
                chooseTheme((looks.theme + 1) % themeCount);
            else
                themeMenu();
            break;
        case command::buttons:
            if (fromKey) {
                styleStep(nextCode(looks.btnStyle, styleNames), looks.depth);
            } else {
                auto [style, relief] = buttonMenu();
                styleStep(style, relief);
            }
            break;
        case command::depth:
            // Only Shift+F4 gives it: no button carries this command.
            styleStep(looks.btnStyle, nextCode(looks.depth, depthNames));
            break;
        case command::refresh:
            refresh(true);
            break;
        case command::settings:
            settingsMenu();
            break;
        case command::roll:
            toggleRoll();
            break;
        case command::copy:
            copyDisplay();
            break;
        case command::decimals:
            stepDecimals();
            break;
        case command::rounding:
            stepRounding();
            break;
        case command::kdvRate:
            stepKdvRate();
            break;
        case command::paste:
            pasteNumber();
            break;
        case command::onTop:
            setOnTop(!set->OnTop);
            break;
        case command::saveRoll:
            break;  // the roll window's own (Ctrl+S there, its context menu)
        case command::focusNext:
        case command::focusPrevious:
        case command::pressFocused:
            break;  // the keyboard focus is input's (onKeyDown)
        default:
            calc->Press(row.ID);  // the engine's keys, by their identifiers
            break;
    }
    recordFinished();
    keepMemory();
    invalidate();
}

void app::styleStep(keyStyle style, keyRelief relief) {
    if (!inTable(style, styleNames) || !inTable(relief, depthNames)) return;
    // Choosing the current pair again (or closing the menu) saves nothing and says nothing.
    if (style == looks.btnStyle && relief == looks.depth) return;
    looks.btnStyle = style;
    looks.depth = relief;
    changeSettings([&](Settings& settings) {
        settings.Button = styleNames[code(style)];
        settings.Depth = depthNames[code(relief)];
    });
    save();
    say(std::string("Butonlar: ") + styleNames[code(style)] + " · " + depthNames[code(relief)]);
}

void app::chooseTheme(int i) {
    if (i < 0 || i >= static_cast<int>(themes().size())) return;
    if (set->Season) {
        // Picking a theme by hand ends the seasonal choice; setTheme's save records it.
        changeSettings([&](Settings& settings) { settings.Season = false; });
        setTheme(i);
        say("Tema: " + themes()[i].Name + ". Mevsime göre tema kapatıldı.");
    } else {
        setTheme(i);
    }
}

void app::applySeason() {
    if (!set->Season) return;
    int i = themeIndex(SeasonTheme(sys.localTime()));
    // Only a change of season replaces the theme.
    if (i >= 0 && i != looks.theme) setTheme(i);
}

void app::setTheme(int i) {
    if (i < 0 || i >= static_cast<int>(themes().size())) return;
    bool wasScene = themes()[looks.theme].Scene;
    looks.theme = i;
    if (themes()[i].Scene != wasScene) resizeWindow();
    changeSettings([&](Settings& settings) { settings.Theme = themes()[i].Name; });
    save();
    say("Tema: " + themes()[i].Name);
}

void app::setFont(displayFace face) {
    if (!inTable(face, fontNames)) return;
    looks.font_ = face;
    changeSettings([&](Settings& settings) { settings.Font = code(face); });
    save();
    say(std::string("Ekran yazısı: ") + fontNames[code(face)]);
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
