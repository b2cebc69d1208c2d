// The paper roll's commands: writing each finished calculation, opening and closing the roll
// window, recalling an entry, the roll window's context menu and copying, saving it for a
// spreadsheet, emptying the roll and switching the recording on and off.
#include <filesystem>

#include "core/calc.h"
#include "core/roll.h"
#include "core/roll_csv.h"
#include "core/settings.h"
#include "ui/app.h"
#include "ui/modal_scope.h"
#include "ui/roll_view.h"

namespace kalvora {

void app::recordFinished() {
    std::optional<Finished> done = calc->TakeFinished();
    if (!done || !set->RollRecord) return;
    const RollEntry entry = rollEntry(*done, rollTime(sys.localTime()));
    // Said where it hides nothing the engine said (the hint of an error).
    if (roll.addTellsFailure(entry, calc->Info.empty())) say("Rulo kaydedilemedi.");
    if (roll.loaded()) sys.rollChanged();
}

void app::toggleRoll() {
    // F6 comes here from the main window only (the roll answers its own F6 by closing): an open
    // roll that lost the focus gets it back first, as the user most likely wants to reach it.
    if (roll.shown())
        sys.focusRoll();
    else
        showRoll(true);
}

void app::showRoll(bool shown) {
    if (!roll.show(shown)) return;
    sys.showRoll(shown);
    changeSettings([&](Settings& settings) { settings.Roll = shown; });
    save();
}

void app::restoreRoll() {
    if (!set->Roll || !roll.show(true)) return;
    sys.showRoll(true);
}

void app::recallEntry(int i) {
    const std::vector<RollEntry>& entries = roll.entries();
    if (i < 0 || i >= static_cast<int>(entries.size())) return;
    const std::optional<Rat> value = rollValue(entries[static_cast<std::size_t>(i)].Result);
    if (!value) return;
    calc->Recall(*value);
    invalidate();
}

void app::clearRoll() {
    if (!roll.clear()) say("Rulo kaydedilemedi.");
    sys.rollChanged();
    invalidate();
}

void app::setRollWidth(int units) {
    if (units == set->RollWidth) return;
    changeSettings([&](Settings& settings) { settings.RollWidth = units; });
    save();
}

bool app::saveRoll(const std::string& path, const std::vector<RollEntry>& entries) {
    const bool written = !path.empty() && saveSettingsText(path, rollCsv(entries), systemFiles()) !=
                                              saveOutcome::failed;
    say(written ? "Rulo kaydedildi: " + std::filesystem::u8path(path).filename().u8string()
                : "Rulo dosyaya kaydedilemedi.");
    invalidate();
    return written;
}

namespace {

// The context menu's rows.
constexpr int menuCopy = 1, menuCopyAll = 2, menuClear = 3, menuSave = 4;

menuItem rollItem(int id, const char* text, bool grayed) {
    menuItem m;
    m.id = id;
    m.text = text;
    m.grayed = grayed;
    return m;
}

}  // namespace

void app::copyRollSelection(const rollView& view) {
    const std::string text = rollCopyText(roll.entries(), view);
    if (!text.empty()) {
        sys.setClipboardText(text);
        return;
    }
    // Nothing selected: what Ctrl+C copies in the main window, the display.
    copyDisplay();
    invalidate();
}

void app::rollMenu(const rollView& view, int x, int y) {
    if (modal) return;  // a menu or box of the program is open already
    const bool empty = roll.entries().empty();
    menuItem line;
    line.separator = true;
    const std::vector<menuItem> items = {
        rollItem(menuCopy, "Kopyala", view.selected < 0 && !view.all),
        rollItem(menuCopyAll, "Tümünü kopyala", empty),
        rollItem(menuSave, "Dosyaya kaydet…", empty),
        line,
        rollItem(menuClear, "Ruloyu temizle", empty),
    };
    int chosen = 0;
    {
        modalScope open(*this);
        chosen = sys.rollPopupMenu(items, x, y);
    }
    if (chosen == menuCopy) {
        copyRollSelection(view);
    } else if (chosen == menuCopyAll) {
        const std::string text = rollLines(roll.entries());
        if (!text.empty()) sys.setClipboardText(text);
    } else if (chosen == menuSave) {
        saveRollAs();
    } else if (chosen == menuClear) {
        bool yes = false;
        {
            modalScope open(*this);
            yes = sys.rollQuestion("Kağıt rulodaki bütün hesaplar silinsin mi?", "Kağıt rulo");
        }
        if (yes) clearRoll();
    }
}

void app::saveRollAs() {
    if (modal || roll.entries().empty()) return;
    std::optional<std::string> path;
    {
        modalScope open(*this);
        path = sys.rollSavePath(rollCsvName(rollTime(sys.localTime())));
    }
    if (path) saveRoll(*path, roll.entries());  // cancelled: nothing said
}

void app::setRollRecording(bool on) {
    changeSettings([&](Settings& settings) { settings.RollRecord = on; });
    roll.recording(on);
    say(on ? "Kağıt rulo kaydı açık." : "Kağıt rulo kaydı kapalı.");
    if (roll.loaded()) sys.rollChanged();  // an open roll says whether it still records
    save();
    invalidate();
}

}  // namespace kalvora
