// The paper roll's commands: writing each finished calculation, opening and closing the roll
// window, recalling an entry, emptying the roll, saving it for a spreadsheet and switching the
// recording on and off.
#include <filesystem>

#include "app.h"
#include "calc.h"
#include "roll.h"
#include "roll_csv.h"
#include "settings.h"

namespace kalvora {

void app::recordFinished() {
    std::optional<Finished> done = calc->TakeFinished();
    if (!done || !set->RollRecord) return;
    const RollEntry entry = rollEntry(*done, rollTime(sys.localTime()));
    if (roll.add(entry)) {
        rollFailSaid = false;  // a later failure is news again
    } else if (!rollFailSaid && calc->Info.empty()) {
        // Said once, where it hides nothing the engine said (the hint of an error); otherwise
        // with the next entry that cannot be written either.
        rollFailSaid = true;
        calc->Info = "Rulo kaydedilemedi.";
    }
    if (roll.loaded()) sys.rollChanged();
}

void app::toggleRoll() {
    showRoll(!rollShown);
}

void app::showRoll(bool shown) {
    if (shown == rollShown) return;
    rollShown = shown;
    if (shown) roll.load();  // the file is read when the window first needs it
    sys.showRoll(shown);
    changeSettings([&](Settings& settings) { settings.Roll = shown; });
    save();
}

void app::restoreRoll() {
    if (!set->Roll || rollShown) return;
    rollShown = true;
    roll.load();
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
    if (!roll.clear()) calc->Info = "Rulo kaydedilemedi.";
    sys.rollChanged();
    invalidate();
}

bool app::saveRoll(const std::string& path, const std::vector<RollEntry>& entries) {
    const bool written = !path.empty() && saveSettingsText(path, rollCsv(entries), systemFiles()) !=
                                              saveOutcome::failed;
    calc->Info = written ? "Rulo kaydedildi: " + std::filesystem::u8path(path).filename().u8string()
                         : "Rulo dosyaya kaydedilemedi.";
    invalidate();
    return written;
}

void app::setRollRecording(bool on) {
    changeSettings([&](Settings& settings) { settings.RollRecord = on; });
    if (on)
        rollFailSaid = false;
    else
        roll.release();
    calc->Info = on ? "Kağıt rulo kaydı açık." : "Kağıt rulo kaydı kapalı.";
    save();
    invalidate();
}

}  // namespace kalvora
