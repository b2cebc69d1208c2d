// The paper roll in the shell: what reaches the file as the user types, the recording switched
// off, a file that cannot be written, the roll window opened and restored, an entry recalled,
// the roll emptied.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/ui/shell_fixture.h"
// After the fixture: its function displayFace hides the enum of the same name.
#include "ui/frame_layout.h"
#include "ui/paper_roll.h"
#include "ui/roll_view.h"

namespace kalvora {
namespace {

class rollTest : public shellTest {
  protected:
    std::string rollFile() const { return (dir / "Kalvora-rulo.txt").string(); }
    std::string rollBytes() const {
        std::ifstream in(rollFile(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::vector<RollEntry> written() const { return parseRoll(rollBytes()).entries; }
    void key(const std::string& id) { a->activate(id, true); }
};

TEST_F(rollTest, EveryFinishedCalculationIsWrittenWithTheLocalTime) {
    start();
    EXPECT_EQ(a->roll.path(), rollFile());
    type("12+7==");  // a repeated "=" finishes a calculation of its own
    sys.now.tm_min = 5;
    sys.now.tm_sec = 9;
    type("9k");
    type("1/0=");  // the error state ends a calculation with "HATA"
    key("ac");
    type("5+");  // nothing finished: no entry
    const std::string bom = kRollBom;
    EXPECT_EQ(rollBytes(), bom +
                               "2024-07-01 12:00:00\t12 + 7 =\t19\r\n"
                               "2024-07-01 12:00:00\t19 + 7 =\t26\r\n"
                               "2024-07-01 12:05:09\t√9\t3\r\n"
                               "2024-07-01 12:05:09\t1 ÷ 0 =\tHATA\r\n");
    // The file is written without being read into the window's entries.
    EXPECT_FALSE(a->roll.loaded());
    EXPECT_EQ(sys.count("rollChanged"), 0);
}

TEST_F(rollTest, AConversionRecordsItsRate) {
    start("usd=34.5\r\neur=37.25\r\ntarih=2024-07-01 10:00:00\r\nkaynak=Truncgil Finans\r\n");
    type("100");
    key("cur0");
    const std::vector<RollEntry> entries = written();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Result, "3.450");
    EXPECT_EQ(entries[0].Rate, "34,5");
}

TEST_F(rollTest, SwitchedOffNothingIsWrittenAndTheChoiceIsSaved) {
    start();
    sys.menuChoice = 302;
    a->settingsMenu();
    EXPECT_EQ(a->calc->Info, "Kağıt rulo kaydı kapalı.");
    EXPECT_TRUE(iniHas("rulokayit=0"));
    type("2+2=");
    EXPECT_TRUE(written().empty());

    start(ini());  // a restart keeps it off
    EXPECT_FALSE(a->set->RollRecord);
    // With the roll open the window hears of the switch (it says whether it records).
    a->showRoll(true);
    sys.clear();
    sys.menuChoice = 302;
    a->settingsMenu();
    EXPECT_EQ(a->calc->Info, "Kağıt rulo kaydı açık.");
    EXPECT_EQ(sys.count("rollChanged"), 1);
    EXPECT_FALSE(iniHas("rulokayit=0"));  // on is the default, written as nothing
    type("3+3=");
    ASSERT_EQ(written().size(), 1u);
    EXPECT_EQ(written()[0].Result, "6");
}

TEST_F(rollTest, AFileThatCannotBeWrittenSaysSoOnceAndKeepsTheEntries) {
    start();
    std::filesystem::create_directory(rollFile());  // a folder where the file should be
    type("1+1=");
    EXPECT_EQ(a->calc->Info, "Rulo kaydedilemedi.");
    type("2+2=");
    EXPECT_EQ(a->calc->Info, "");  // said once
    EXPECT_EQ(display(), "4");     // the calculator went on

    a->showRoll(true);
    ASSERT_EQ(a->roll.entries().size(), 2u);  // kept in memory for the run
    EXPECT_EQ(a->roll.entries()[1].Result, "4");

    // Once the file can be written again, the next entry takes the kept ones with it.
    std::filesystem::remove(rollFile());
    type("3+3=");
    const std::vector<RollEntry> entries = written();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Result, "2");
    EXPECT_EQ(entries[2].Result, "6");
    EXPECT_EQ(a->roll.entries().size(), 3u);
}

TEST_F(rollTest, TheErrorHintIsNotHiddenByTheRollsFailure) {
    start();
    std::filesystem::create_directory(rollFile());
    type("1/0=");
    EXPECT_NE(a->calc->Info, "Rulo kaydedilemedi.");  // the engine's hint stays
    key("ac");
    type("1+1=");
    EXPECT_EQ(a->calc->Info, "Rulo kaydedilemedi.");
}

TEST_F(rollTest, F6AndTheTapeLineOpenTheRollWhichARestartRestores) {
    std::ofstream(rollFile(), std::ios::binary)
        << kRollBom << "2024-06-30 09:00:00\t1 + 1 =\t2\r\n";
    start();
    type("2+3=");
    EXPECT_TRUE(a->onKeyDown(0x75));  // F6
    EXPECT_TRUE(a->roll.shown());
    EXPECT_EQ(sys.count("showRoll 1"), 1);
    EXPECT_TRUE(iniHas("rulo=1"));
    // The file's entry and this run's, oldest first.
    ASSERT_EQ(a->roll.entries().size(), 2u);
    EXPECT_EQ(a->roll.entries()[0].Result, "2");
    EXPECT_EQ(a->roll.entries()[1].Result, "5");
    type("4+4=");
    EXPECT_EQ(sys.count("rollChanged"), 1);
    EXPECT_EQ(a->roll.added(), 1u);

    // F6 in the main window on the open roll gives it the focus; the roll's own F6 (or Esc)
    // closes it.
    a->onKeyDown(0x75);
    EXPECT_TRUE(a->roll.shown());
    EXPECT_EQ(sys.count("focusRoll"), 1);
    EXPECT_EQ(sys.count("showRoll 0"), 0);
    a->showRoll(false);
    EXPECT_FALSE(a->roll.shown());
    EXPECT_EQ(sys.count("showRoll 0"), 1);
    EXPECT_FALSE(iniHas("rulo=1"));

    // A click on the tape line opens it (a second click leaves it open).
    const rect tape = tapeBox(a->dpi, 0);
    for (int i = 0; i < 2; ++i) {
        a->onLButtonDown(tape.L + 5, (tape.T + tape.B) / 2);
        a->onLButtonUp(tape.L + 5, (tape.T + tape.B) / 2);
    }
    EXPECT_TRUE(a->roll.shown());
    EXPECT_EQ(sys.count("showRoll 1"), 2);

    start(ini());
    EXPECT_FALSE(a->roll.shown());
    a->restoreRoll();
    EXPECT_TRUE(a->roll.shown());
    EXPECT_EQ(sys.count("showRoll 1"), 1);
    EXPECT_EQ(a->roll.entries().size(), 3u);
}

TEST_F(rollTest, ARecalledEntryIsANumberAsMrGivesOne) {
    start();
    type("12+7=");
    type("1/0=");
    key("ac");
    a->showRoll(true);
    type("100+");
    a->recallEntry(0);
    EXPECT_EQ(display(), "19");
    type("=");
    EXPECT_EQ(display(), "119");
    // With no operator pending the number starts a new calculation.
    a->recallEntry(0);
    EXPECT_EQ(a->calc->Tape(), "");
    type("*2=");
    EXPECT_EQ(display(), "38");
    // "HATA" and an index outside the roll recall nothing.
    a->recallEntry(1);
    a->recallEntry(7);
    a->recallEntry(-1);
    EXPECT_EQ(display(), "38");
    // In the error state nothing is recalled.
    type("1/0=");
    a->recallEntry(0);
    EXPECT_EQ(display(), "HATA");
}

TEST_F(rollTest, ClearingEmptiesFileAndMemory) {
    start();
    type("1+1=");
    a->showRoll(true);
    a->clearRoll();
    EXPECT_TRUE(a->roll.entries().empty());
    EXPECT_TRUE(written().empty());
    EXPECT_EQ(rollBytes(), kRollBom);
    type("2+2=");
    ASSERT_EQ(written().size(), 1u);
    EXPECT_EQ(a->roll.entries().size(), 1u);
}

TEST_F(rollTest, SavedForASpreadsheetOrSaysItCouldNotBe) {
    start();
    type("12+7=");
    type("5-8=");
    a->showRoll(true);
    // "Dosyaya kaydet…": the dialog offers the day's name, modal while open; cancelled, nothing.
    rollView view;
    bool modalWhileOpen = false;
    sys.rollMenuChoice = 4;
    sys.whileOpen = [&] { sys.whileOpen = [&] { modalWhileOpen = a->modal; }; };
    sys.clear();
    a->rollMenu(view, 0, 0);
    EXPECT_EQ(sys.calls, (std::vector<std::string>{"rollPopupMenu 0 0", "rollSavePath"}));
    EXPECT_EQ(sys.offeredName, "Kalvora-rulo-2024-07-01.csv");
    EXPECT_TRUE(modalWhileOpen);
    EXPECT_FALSE(a->modal);
    EXPECT_EQ(a->calc->Info, "");
    // A file chosen (Ctrl+S comes here too): the whole roll, as CSV.
    const std::filesystem::path csv = dir / "Kalvora-rulo-2024-07-01.csv";
    sys.savePath = csv.u8string();
    a->saveRollAs();
    EXPECT_EQ(a->calc->Info, "Rulo kaydedildi: Kalvora-rulo-2024-07-01.csv");
    std::ifstream in(csv, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(),
              "\xEF\xBB\xBFTarih;Saat;İşlem;Sonuç;Kur\r\n"
              "01.07.2024;12:00:00;12 + 7 =;19;\r\n"
              "01.07.2024;12:00:00;5 − 8 =;-3;\r\n");
    // A folder that is not there: the roll and the file beside it stay as they were.
    sys.savePath = (dir / "missing" / "x.csv").u8string();
    a->saveRollAs();
    EXPECT_EQ(a->calc->Info, "Rulo dosyaya kaydedilemedi.");
    EXPECT_EQ(a->roll.entries().size(), 2u);
    EXPECT_EQ(written().size(), 2u);
    EXPECT_EQ(sys.calls.back(), "invalidate");
    // An empty roll is not saved.
    a->clearRoll();
    sys.clear();
    a->saveRollAs();
    EXPECT_EQ(sys.count("rollSavePath"), 0);
}

// The n-th of a run of distinct entries, one a second.
RollEntry numbered(int n) {
    RollEntry e;
    e.When = {2026, 12, 1 + n / 86400, n / 3600 % 24, n / 60 % 60, n % 60};
    e.Tape = std::to_string(n) + " + 1 =";
    e.Result = std::to_string(n + 1);
    return e;
}

TEST_F(rollTest, TheRollListsWhatTheFileHoldsThroughRestartsAndRewrites) {
    std::string text = kRollBom;
    for (int n = 0; n < 9998; ++n)
        text += rollLine(numbered(n));
    std::ofstream(rollFile(), std::ios::binary) << text;
    int next = 9998;
    auto restart = [&](paperRoll& roll) {
        roll.setPath(rollFile());
        roll.load();
    };
    auto listsTheFile = [&](const paperRoll& roll, const char* when) {
        EXPECT_EQ(roll.entries(), written()) << when;
        ASSERT_FALSE(roll.entries().empty());
        EXPECT_EQ(roll.entries().back(), numbered(next - 1)) << when;
    };
    {
        paperRoll roll;
        restart(roll);
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(roll.add(numbered(next++)));
        EXPECT_EQ(roll.entries().size(), 10003u);
        listsTheFile(roll, "9,998 and 5 more");
    }
    {
        paperRoll roll;
        restart(roll);
        EXPECT_EQ(roll.entries().size(), 10003u);
        listsTheFile(roll, "after a restart");
        // On to the limit and past it: memory is cut exactly as the file is rewritten.
        while (next < 12000)
            ASSERT_TRUE(roll.add(numbered(next++)));
        EXPECT_EQ(roll.entries().size(), 12000u);
        listsTheFile(roll, "at the limit");
        ASSERT_TRUE(roll.add(numbered(next++)));
        EXPECT_EQ(roll.entries().size(), kRollKept);
        listsTheFile(roll, "after the rewrite");
    }
    // Lines that are not entries: memory and file still agree at the rewrite they bring.
    {
        std::ofstream(rollFile(), std::ios::binary | std::ios::app) << std::string(1995, '\n');
        paperRoll roll;
        restart(roll);
        listsTheFile(roll, "with empty lines");
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(roll.add(numbered(next++)));
        // 12,001 lines: rewritten with the last 10,000 entries, the empty lines dropped.
        EXPECT_EQ(roll.entries().size(), kRollKept);
        listsTheFile(roll, "after the empty lines' rewrite");
    }
    paperRoll roll;
    restart(roll);
    listsTheFile(roll, "after the last restart");
}

TEST_F(rollTest, ADeviceInTheRollsPlaceCannotKeepEntries) {
#ifndef _WIN32
    std::filesystem::create_symlink("/dev/zero", rollFile());
    start();
    type("1+1=");
    EXPECT_EQ(a->calc->Info, "Rulo kaydedilemedi.");
    a->showRoll(true);
    ASSERT_EQ(a->roll.entries().size(), 1u);
    EXPECT_EQ(a->roll.entries()[0].Result, "2");
    a->clearRoll();
    EXPECT_EQ(a->calc->Info, "Rulo kaydedilemedi.");
    EXPECT_TRUE(std::filesystem::is_symlink(rollFile()));
#endif
}

// The roll window's context menu: what it offers for the selection, what each row does, the
// question before clearing, and the modal flag around both.
TEST_F(rollTest, TheContextMenuCopiesAndClearsAfterAYes) {
    start();
    type("12+7=");
    type("2*3=");
    a->showRoll(true);
    rollView view;
    bool modalWhileOpen = false;
    auto watchModal = [&] { sys.whileOpen = [&] { modalWhileOpen = a->modal; }; };
    auto grayed = [&] {
        std::vector<bool> out;
        for (const menuItem& m : sys.lastRollMenu)
            out.push_back(m.separator ? false : m.grayed);
        return out;
    };

    // Nothing selected: only "Kopyala" is greyed. Dismissed: nothing happens.
    sys.clear();
    watchModal();
    a->rollMenu(view, 15, 40);
    EXPECT_EQ(sys.calls, std::vector<std::string>{"rollPopupMenu 15 40"});
    EXPECT_TRUE(modalWhileOpen);
    EXPECT_FALSE(a->modal);
    ASSERT_EQ(sys.lastRollMenu.size(), 5u);
    EXPECT_EQ(sys.lastRollMenu[0].text, "Kopyala");
    EXPECT_EQ(sys.lastRollMenu[1].text, "Tümünü kopyala");
    EXPECT_EQ(sys.lastRollMenu[2].text, "Dosyaya kaydet…");
    EXPECT_TRUE(sys.lastRollMenu[3].separator);
    EXPECT_EQ(sys.lastRollMenu[4].text, "Ruloyu temizle");
    EXPECT_EQ(grayed(), (std::vector<bool>{true, false, false, false, false}));

    // "Kopyala" copies the selected entry, "Tümünü kopyala" every line of the roll.
    view.selected = 1;
    sys.rollMenuChoice = sys.lastRollMenu[0].id;
    a->rollMenu(view, 0, 0);
    EXPECT_EQ(grayed(), (std::vector<bool>{false, false, false, false, false}));
    EXPECT_EQ(sys.clipboard, rollCopyText(a->roll.entries(), view));
    EXPECT_NE(sys.clipboard.find("2 × 3 ="), std::string::npos);
    EXPECT_EQ(sys.clipboard.find("12 + 7"), std::string::npos);
    sys.rollMenuChoice = sys.lastRollMenu[1].id;
    a->rollMenu(view, 0, 0);
    EXPECT_EQ(sys.clipboard, rollLines(a->roll.entries()));

    // "Ruloyu temizle" asks first; No keeps the roll, Yes empties it.
    sys.rollMenuChoice = sys.lastRollMenu[4].id;
    sys.rollAnswer = false;
    sys.clear();
    a->rollMenu(view, 0, 0);
    EXPECT_EQ(sys.calls,
              (std::vector<std::string>{"rollPopupMenu 0 0", "rollQuestion Kağıt rulo"}));
    EXPECT_EQ(sys.questionText, "Kağıt rulodaki bütün hesaplar silinsin mi?");
    EXPECT_EQ(a->roll.entries().size(), 2u);
    sys.rollAnswer = true;
    a->rollMenu(view, 0, 0);
    EXPECT_TRUE(a->roll.entries().empty());
    EXPECT_TRUE(written().empty());
    EXPECT_FALSE(a->modal);

    // An empty roll: every row greyed.
    view.selected = -1;
    sys.rollMenuChoice = 0;
    a->rollMenu(view, 0, 0);
    EXPECT_EQ(grayed(), (std::vector<bool>{true, true, true, false, true}));
}

TEST_F(rollTest, TheContextMenuOpensNothingWhileAnotherMenuOrBoxIsOpen) {
    start();
    type("1+1=");
    a->showRoll(true);
    rollView view;
    // While the roll's menu is open, a second request (dispatched by its loop) opens nothing.
    sys.rollMenuChoice = 3;  // "Ruloyu temizle"
    sys.rollAnswer = true;
    sys.whileOpen = [&] { a->rollMenu(view, 0, 0); };
    sys.clear();
    a->rollMenu(view, 0, 0);
    EXPECT_EQ(sys.count("rollPopupMenu 0 0"), 1);
    EXPECT_EQ(sys.count("rollQuestion Kağıt rulo"), 1);
    // While a menu of the main window is open, none opens either.
    sys.clear();
    sys.whileOpen = [&] { a->rollMenu(view, 0, 0); };
    a->settingsMenu();
    EXPECT_EQ(sys.count("rollPopupMenu 0 0"), 0);
}

TEST_F(rollTest, TheFileIsOpenedSoonAfterStartUpWhileNoKeyWaits) {
    start();
    a->startRates();
    EXPECT_EQ(sys.count("setTimer 5 2000"), 1);
    EXPECT_FALSE(std::filesystem::exists(rollFile()));
    a->onTimer(rollTimer);
    EXPECT_TRUE(std::filesystem::exists(rollFile()));  // created empty, its lines counted
    EXPECT_EQ(sys.count("killTimer 5"), 1);
    EXPECT_FALSE(a->roll.loaded());
}

}  // namespace
}  // namespace kalvora
