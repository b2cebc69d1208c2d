#include "ui/keymap.h"

namespace kalvora {
namespace {

bool shiftMatches(shiftState want, bool shift) {
    return want == shiftState::any || (want == shiftState::down) == shift;
}

std::optional<command> find(route via, unsigned code, bool ctrl, bool shift) {
    for (const commandRow& r : commandRows())
        for (const keyBinding& b : r.keys)
            if (b.via == via && b.code == code && b.ctrl == ctrl && shiftMatches(b.shift, shift))
                return r.cmd;
    return std::nullopt;
}

}  // namespace

std::optional<command> keyCommand(unsigned vk, bool ctrl, bool shift) {
    return find(route::key, vk, ctrl, shift);
}

std::optional<command> charCommand(unsigned c, bool ctrl, bool shift) {
    // Control characters (Backspace, Enter, Esc, Ctrl+letter) were handled as key-down messages;
    // with Ctrl down (which AltGr also reports) nothing typed reaches the calculator.
    if (c < 0x20 || ctrl) return std::nullopt;
    return find(route::character, c, false, shift);
}

}  // namespace kalvora
