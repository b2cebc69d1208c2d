#include "ui/roll_state.h"

namespace kalvora {

bool rollState::show(bool shown) {
    if (shown == open) return false;
    open = shown;
    if (shown) paper.load();  // the file is read when the window first needs it
    return true;
}

bool rollState::addTellsFailure(const RollEntry& entry, bool maySay) {
    if (paper.add(entry)) {
        failSaid = false;  // a later failure is news again
        return false;
    }
    // Said once, where it hides nothing else; otherwise with the next entry that cannot be
    // written either.
    if (failSaid || !maySay) return false;
    failSaid = true;
    return true;
}

void rollState::recording(bool on) {
    if (on)
        failSaid = false;
    else
        paper.release();
}

}  // namespace kalvora
