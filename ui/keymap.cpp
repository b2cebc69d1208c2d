#include "keymap.h"

namespace kalvora {
namespace {

struct keyRow {
    unsigned key;  // virtual key or UTF-16 unit
    const char* command;
};

// Ctrl+C (0x43) is not here: it copies the display instead of going through activate.
constexpr keyRow ctrlKeys[] = {{0x4C, "mc"}, {0x50, "m+"}, {0x51, "m-"}, {0x52, "mr"}};

// F4 (0x73) is not here: Shift chooses between key style and key relief.
constexpr keyRow plainKeys[] = {{0x08, "back"}, {0x0D, "="},     {0x1B, "ac"},   {0x2E, "c"},
                                {0x70, "help"}, {0x71, "theme"}, {0x72, "font"}, {0x74, "refresh"},
                                {0x75, "roll"}, {0x78, "sign"}};

// The currency letters are not here: Shift, not the letter's case, picks their direction.
constexpr keyRow chars[] = {{'%', "%"},     {'*', "*"},      {'x', "*"},      {'X', "*"},
                            {0x00D7, "*"},  {'+', "+"},      {',', "."},      {'.', "."},
                            {'-', "-"},     {0x2212, "-"},   {'/', "/"},      {0x00F7, "/"},
                            {'=', "="},     {'g', "gt"},     {'G', "gt"},     {0x011F, "gt"},
                            {0x011E, "gt"}, {'k', "sqrt"},   {'K', "sqrt"},   {'o', "avg"},
                            {'O', "avg"},   {0x00F6, "avg"}, {0x00D6, "avg"}, {'s', "000"},
                            {'S', "000"},   {0x015F, "000"}, {0x015E, "000"}, {'u', "mu"},
                            {'U', "mu"},    {0x00FC, "mu"},  {0x00DC, "mu"}};

template <std::size_t N>
const char* find(const keyRow (&rows)[N], unsigned key) {
    for (const keyRow& r : rows)
        if (r.key == key) return r.command;
    return nullptr;
}

// The number of the conversion for a currency letter typed without Shift, or -1.
int currencyBase(unsigned c) {
    switch (c | 0x20) {  // ASCII letters only: the bit folds capitals
        case 'd':
            return 0;
        case 'e':
            return 2;
        case 'a':
            return 4;
        default:
            return -1;
    }
}

}  // namespace

keyAction keyCommand(unsigned vk, bool ctrl, bool shift) {
    keyAction a;
    if (ctrl) {
        if (vk == 0x43)
            a.copy = true;
        else if (const char* c = find(ctrlKeys, vk))
            a.command = c;
        return a;
    }
    if (vk == 0x09)
        a.focusStep = shift ? -1 : 1;
    else if (vk == 0x20)
        a.pressFocused = true;
    else if (vk == 0x73)
        a.command = shift ? "depth" : "buttons";
    else if (vk == 0x76)
        a.command = shift ? "rounding" : "decimals";  // F7
    else if (vk == 0x77)
        a.command = "kdvrate";  // F8
    else if (const char* c = find(plainKeys, vk))
        a.command = c;
    return a;
}

std::string charCommand(unsigned c, bool ctrl, bool shift) {
    // Control characters (Backspace, Enter, Esc, Ctrl+letter) were handled as key-down messages;
    // with Ctrl down (which AltGr also reports) nothing typed reaches the calculator.
    if (c < 0x20 || ctrl) return {};
    if (c >= '0' && c <= '9') return std::string(1, static_cast<char>(c));
    if (c < 0x80) {
        int base = currencyBase(c);
        if (base >= 0) return "cur" + std::to_string(base + (shift ? 1 : 0));
        if ((c | 0x20) == 'v') return shift ? "kdv-" : "kdv+";  // Shift too picks the direction
    }
    if (const char* cmd = find(chars, c)) return cmd;
    return {};
}

}  // namespace kalvora
