#include "ui/app.h"

#include "core/calc.h"
#include "core/keys.h"
#include "core/season.h"
#include "core/settings.h"
#include "core/sounds.h"
#include "core/themes.h"
#include "ui/contrast.h"
#include "ui/dpi.h"

namespace kalvora {

app::app(platform& p, HttpGet get) : sys(p), httpGet(std::move(get)), refresher(p) {}

app::~app() {
    // Before any member goes: the task may still be saving through this record.
    refresher.join();
}

Calc NewCalc() {
    return Calc{};
}

void app::initState(Settings loaded) {
    calc = std::make_unique<Calc>(NewCalc());
    set = std::make_unique<Settings>(std::move(loaded));

    looks.useSettings(*set);

    calc->Decimals = set->Decimals;
    calc->Rounding = set->Rounding;
    calc->Kdv = set->Kdv;

    if (set->KeepMemory) {
        // Exactly as they were at the last change before the exit.
        calc->Mem = set->Mem;
        calc->GT = set->GT;
    }

    if (set->Cached) refresher.useCached(set->Cached, dayText(sys.localTime()));
    roll.useFile(rollPath(set->path));
}

void app::initKeys(double monitorDpi) {
    dpi = usableDpi(monitorDpi);  // also a dpi of 0 or one that could not be read
    screenDpi = dpi;
    buildButtons(btnList);
    layout(btnList, dpi);
    // The focus waits on "=", the last button in reading order, so the first Tab goes to the
    // first one; hidden until then, Space presses nothing.
    pointer.focus = index(btnList, "=");
    clickWav = ClickWav();
    equalsWav = EqualsWav();
}

void app::applyStartSeason() {
    if (!set->Season) return;
    int i = themeIndex(SeasonTheme(sys.localTime()));
    if (i == -1) return;
    looks.theme = i;
    // Not saved here: the name reaches the file with the next save.
    changeSettings([&](Settings& settings) { settings.Theme = themes()[i].Name; });
}

void app::startRates() {
    refresh(false);
    sys.setTimer(rateTimer, rateMs);
    sys.setTimer(rollTimer, rollMs);
}

int app::s(double units) const {
    return kalvora::s(units, dpi);
}

int app::clientWidth() const {
    return s(clientWidthUnits);
}

int app::clientHeight() const {
    return s(heightUnits());
}

int app::heightUnits() const {
    return themes()[looks.theme].Scene ? sceneHeightUnits : clientHeightUnits;
}

void app::onSystemColors() {
    looks.useContrast(sys.highContrast());
    invalidate();
}

void app::invalidate() {
    sys.invalidate();
}

void app::restoreOnTop() {
    if (set->OnTop) sys.setTopmost(true);
}

void app::say(std::string text) {
    calc->Info = std::move(text);
}

void app::setOnTop(bool on) {
    changeSettings([&](Settings& settings) { settings.OnTop = on; });
    sys.setTopmost(on);
    say(on ? "Her zaman üstte açık." : "Her zaman üstte kapalı.");
    save();
    invalidate();
}

void app::setKeepMemory(bool on) {
    changeSettings([&](Settings& settings) {
        settings.KeepMemory = on;
        settings.Mem = calc->Mem;
        settings.GT = calc->GT;
    });
    say(on ? "Bellek ve GT saklama açık." : "Bellek ve GT saklama kapalı.");
    save();  // off: the lines go from the file
    invalidate();
}

void app::keepMemory() {
    if (!set->KeepMemory || (calc->Mem == set->Mem && calc->GT == set->GT)) return;
    changeSettings([&](Settings& settings) {
        settings.Mem = calc->Mem;
        settings.GT = calc->GT;
    });
    memorySavePending = true;
    sys.setTimer(memoryTimer, memoryMs);
}

void app::onClosing() {
    if (!memorySavePending) return;
    memorySavePending = false;
    sys.killTimer(memoryTimer);
    save();
}

void app::changeSettings(const std::function<void(Settings&)>& change) {
    std::lock_guard<std::mutex> lock(setMu);
    change(*set);
}

void app::save() {
    // One save at a time, each from a copy taken after the previous one was written, so the
    // file always ends with the latest settings and rates whichever thread saves last.
    std::lock_guard<std::mutex> order(saveMu);
    Settings copy;
    {
        std::lock_guard<std::mutex> lock(setMu);
        copy = *set;
    }
    copy.Save(refresher.rates());
}

}  // namespace kalvora
