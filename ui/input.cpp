// Keyboard, mouse, timers and the rate task's report: what the window procedure hands over.
#include "core/calc.h"
#include "core/keys.h"
#include "ui/app.h"
#include "ui/focus.h"
#include "ui/frame_layout.h"
#include "ui/keymap.h"

namespace kalvora {

bool app::onKeyDown(unsigned virtualKey, bool repeat) {
    const std::optional<command> c = keyCommand(virtualKey, sys.ctrlDown(), sys.shiftDown());
    if (!c) return false;
    switch (*c) {
        case command::focusNext:
            moveFocus(1);
            break;
        case command::focusPrevious:
            moveFocus(-1);
            break;
        case command::pressFocused:
            // Like a click, Space presses once however long it is held, and it presses only a
            // button whose ring the user can see: the key goes down with the key sound (as a
            // click sounds at the press) and stays down until the release carries the press out.
            if (!repeat && pointer.cuedFocus(btnList.size()) >= 0) {
                hideTip();
                spaceHeld = pointer.focus;
                if (const std::optional<command> pressed =
                        commandOf(btnList[static_cast<std::size_t>(pointer.focus)].ID))
                    keySound(*pressed);
                sys.killTimer(flashTimer);
                pointer.flash = pointer.focus;
                invalidate();
            }
            break;
        case command::copy:
            // Ctrl+C copies without a key sound and without a flash.
            copyDisplay();
            invalidate();
            break;
        case command::paste:
            pasteNumber();  // likewise silent
            break;
        default:
            activate(*c, true);
            break;
    }
    return true;
}

bool app::onKeyUp(unsigned virtualKey) {
    if (virtualKey != 0x20 || spaceHeld < 0) return false;
    const int i = spaceHeld;
    spaceHeld = -1;
    if (i != pointer.cuedFocus(btnList.size())) {
        dropSpace();
        return true;
    }
    // The pressed look lasts a flash after the release, so a short tap shows too.
    pointer.flash = i;
    sys.setTimer(flashTimer, flashMs);
    activate(btnList[static_cast<std::size_t>(i)].ID, false);
    return true;
}

void app::dropSpace() {
    spaceHeld = -1;
    if (pointer.endFlash()) {
        sys.killTimer(flashTimer);
        invalidate();
    }
}

void app::onChar(unsigned utf16Unit) {
    if (utf16Unit < 0x20) return;  // handled as key-down messages
    if (const std::optional<command> c = charCommand(utf16Unit, sys.ctrlDown(), sys.shiftDown()))
        activate(*c, true);
}

void app::onMouseMove(int x, int y) {
    if (!pointer.tracking) {
        sys.trackLeave();
        pointer.tracking = true;
    }
    int i = hit(btnList, x, y);
    if (!pointer.moveOver(i)) return;  // moving within one button restarts and repaints nothing
    hideTip();
    if (i >= 0 && !tipText(btnList[i].ID).empty()) sys.setTimer(tipTimer, tipMs);
    invalidate();
}

void app::onLButtonDown(int x, int y) {
    hideTip();
    pointer.pressOn(hit(btnList, x, y));
    setFocusCues(false);  // a click hides the keyboard cues
    if (pointer.pressed >= 0) {
        // The click sounds at the press; the command follows at the release.
        if (const std::optional<command> c = commandOf(btnList[pointer.pressed].ID)) keySound(*c);
        sys.setCapture();
    } else if (const rect tape = tapeBox(dpi, 0);
               x >= tape.L && x < tape.R && y >= tape.T && y < tape.B) {
        showRoll(true);  // the tape line is the roll's last line: a click shows the whole roll
    }
    invalidate();
}

void app::onLButtonUp(int x, int y) {
    sys.releaseCapture();
    int i = hit(btnList, x, y);
    const int p = pointer.release();
    // Only a release over the key that was pressed activates it.
    if (p >= 0 && i == p) activate(btnList[p].ID, false);
    invalidate();
}

void app::pressButton(int i) {
    if (i < 0 || i >= static_cast<int>(btnList.size())) return;
    // While a menu or the message box is open the keys cannot be clicked; a press posted before
    // it opened would otherwise run inside its loop, and could open another one there.
    if (modal) return;
    hideTip();
    const std::string id = btnList[static_cast<std::size_t>(i)].ID;
    if (const std::optional<command> c = commandOf(id)) keySound(*c);
    activate(id, false);
}

void app::keyPress(int i) {
    if (i < 0 || i >= static_cast<int>(btnList.size())) return;
    hideTip();
    const std::string id = btnList[static_cast<std::size_t>(i)].ID;
    if (const std::optional<command> c = commandOf(id)) keySound(*c);
    pointer.flash = i;
    sys.setTimer(flashTimer, flashMs);
    activate(id, false);
}

void app::onMenuKey() {
    keyPress(index(btnList, "settings"));
}

void app::moveFocus(int step) {
    if (spaceHeld >= 0) dropSpace();  // the held key is left unpressed, as a push button is
    pointer.focus = stepFocus(btnList, pointer.focus, step);
    // The focus first, then the cues: the system's answer finds the ring already in place.
    setFocusCues(true);
    invalidate();
}

void app::setFocusCues(bool shown) {
    if (pointer.showCues(shown)) sys.showFocusCues(shown);
}

void app::onFocusCues(bool shown) {
    if (pointer.showCues(shown)) invalidate();
}

void app::onWindowFocus(bool focused) {
    if (!focused && spaceHeld >= 0) dropSpace();  // its release goes to another window
    if (pointer.focusWindow(focused)) invalidate();
}

void app::focusButton(int i) {
    if (i < 0 || i >= static_cast<int>(btnList.size())) return;
    pointer.focus = i;
    setFocusCues(true);
    invalidate();
}

void app::focusDisplay() {
    setFocusCues(false);
    invalidate();
}

void app::onMouseLeave() {
    pointer.left();
    hideTip();
    invalidate();
}

void app::onTimer(int id) {
    switch (id) {
        case flashTimer:
            sys.killTimer(flashTimer);
            pointer.endFlash();
            break;
        case rateTimer:
            refresh(false);
            applySeason();
            break;
        case tipTimer:
            sys.killTimer(tipTimer);
            pointer.tipDue();
            break;
        case memoryTimer:
            // After the frame of the key that changed the memory or grand total: their save.
            sys.killTimer(memoryTimer);
            if (memorySavePending) {
                memorySavePending = false;
                save();
            }
            return;  // nothing to repaint
        case rollTimer:
            // Once, soon after start-up: the roll file is opened and its lines counted while no
            // key waits, so that the first calculation's entry costs one write.
            sys.killTimer(rollTimer);
            if (set->RollRecord) roll.prepare();
            return;  // nothing to repaint
        default:
            break;
    }
    invalidate();
}

void app::onRatesReported(bool manual, bool ok) {
    // A periodic or start-up fetch only changes the rate line.
    if (manual) {
        // A failure says whether older rates stand in; with none, the keys cannot convert.
        const RatesPtr inUse = refresher.rates();
        const bool none = !inUse || !inUse->Ready();
        say(ok     ? "Kurlar güncellendi."
            : none ? "Kurlar alınamadı. Kayıtlı kur yok."
                   : "Kurlar alınamadı. Son alınan kurlar kullanılıyor.");
    }
    invalidate();
}

void app::hideTip() {
    sys.killTimer(tipTimer);
    if (pointer.hideTip()) invalidate();
}

}  // namespace kalvora
