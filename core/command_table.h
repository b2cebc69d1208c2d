// The program's commands, one row each: the identifier, the button that shows it, its keyboard
// bindings (virtual keys with Ctrl and Shift, typed characters, the system's context-menu keys),
// the corner mark and the shortcut text of the tooltip, its part of the help box's shortcut
// lines, and the sound it makes. The key map, the marks and tooltips of the key table, the help
// text, the read-me's shortcut list and the screen reader's keyboard shortcut are all derived
// from these rows, so a binding is written once (matching a key to its row is the shell's key
// map). Carrying a command out is the shell's; where a button stands and how it looks is the key
// table's (keys.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvora {

// What the settings menu (the gear) holds, as the gear's tooltip and its help line name it. An
// item added to that menu (ui/menus.cpp, settingsMenu) is named here too, after the others,
// joined by ", ".
#define KALVORA_SETTINGS_ITEMS                                                                         \
    "mevsime göre tema, tuş sesleri, kağıt rulo kaydı, ondalık basamak, yuvarlama, KDV oranı, " \
    "her zaman üstte, bellek ve GT'nin saklanması"

// Every command. The engine's keys keep their string identifiers (idOf) for Calc::Press.
enum class command : int {
    digit0,
    digit1,
    digit2,
    digit3,
    digit4,
    digit5,
    digit6,
    digit7,
    digit8,
    digit9,
    tripleZero,
    point,
    add,
    subtract,
    multiply,
    divide,
    equals,
    percent,
    sqrt,
    markup,
    average,
    back,
    sign,
    clearEntry,
    clearAll,
    grandTotal,
    memoryAdd,
    memorySubtract,
    memoryRecall,
    memoryClear,
    copy,
    dollarToLira,  // the six conversions, in the order of their keys "cur0" … "cur5"
    liraToDollar,
    euroToLira,
    liraToEuro,
    goldToLira,
    liraToGold,
    help,
    theme,
    font,
    settings,
    buttons,
    depth,
    refresh,
    focusNext,
    focusPrevious,
    pressFocused,
    roll,
    kdvAdd,  // KDV, the decimal selector and the rounding switch
    kdvSubtract,
    kdvRate,
    decimals,
    rounding,
    paste,
    onTop,
    saveRoll,  // the roll window's: Ctrl+S there and its context menu, no key of the main window
};

// How a binding reaches the window: a key-down message, a character message, or the system's
// request for a context menu (the Menu key and Shift+F10), which the window procedure hands on.
enum class route : int { key, character, menuKey };

// Whether Shift must be up, down, or either for a binding to match.
enum class shiftState : int { any, up, down };

struct keyBinding {
    route via = route::key;
    unsigned code = 0;  // the virtual key, or the UTF-16 unit of a character
    bool ctrl = false;  // key bindings only: Ctrl must be down; a character never comes with Ctrl
    shiftState shift = shiftState::any;
    bool inTip = false;   // named in the tooltip's "(…)" (the first one is the reader's shortcut)
    bool inHelp = false;  // named in the help box's shortcut line
};

// The sound of a command given from the keyboard or a button, when key sounds are on.
enum class keySoundKind : int { none, click, equals };

struct commandRow {
    command cmd;
    const char* ID;       // the key identifier: a button's ID, and what Calc::Press is given
    const char* shownOn;  // the button whose mark and tooltip show these bindings; "" for none
    std::vector<keyBinding> keys;
    bool mark;  // the button's corner shows its first tooltip binding (marks are never drawn on
                // the header buttons, but the key table keeps them)
    // The tooltip, where "@" stands for the bindings it names; "" for none.
    const char* tip;
    // The help box's shortcut line this command is described on (0 for none), and its part of
    // the line, where "@" stands for the bindings the help names. The parts of one line follow
    // each other in the table's order; an empty part means an earlier part of the line names
    // the command too ("0–9", "+  −  *  /").
    int helpLine;
    const char* help;
    keySoundKind sound;
    bool flashes;  // a key that gives it flashes the button shownOn
};

// The table, in the order of the enum: row i is the row of command i.
const std::vector<commandRow>& commandRows();

// The row of a command, and the command of a key identifier (nullopt for none).
const commandRow& rowOf(command c);
std::optional<command> commandOf(std::string_view id);
inline const char* idOf(command c) {
    return rowOf(c).ID;
}

// What a binding is called in the tooltip and the help box: "Ctrl+L", "Shift+F4", "Backspace",
// "Shift+D", "%"; and what the corner of a key shows for it: "^L", "⇧D", "⌫", "Del".
std::string nameOf(const keyBinding& b);
std::string markOf(const keyBinding& b);

// What the key table shows for a button identifier: the corner mark, the tooltip, and the
// reader's keyboard shortcut; each empty when there is none.
std::string markText(std::string_view buttonID);
std::string tipTextOf(std::string_view buttonID);
std::string shortcutText(std::string_view buttonID);

// The help box's shortcut line n (1 for the first), the parts of its rows joined by six spaces
// (three on the lines of KDV, of the decimals and of pasting, staying on top and saving the
// roll, as they were written); empty when no row is on it.
std::string helpLineText(int n);

}  // namespace kalvora
