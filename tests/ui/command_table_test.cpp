// The command table against what is derived from it: every binding reaches its command through
// the key map and the shell, and the tooltip and the help box name it.
#include "core/command_table.h"

#include <algorithm>

#include "tests/ui/shell_fixture.h"
#include "ui/help.h"
#include "ui/keymap.h"

namespace kalvora {
namespace {

// The Shift states a binding matches.
std::vector<bool> shiftsOf(const keyBinding& b) {
    if (b.shift == shiftState::any) return {false, true};
    return {b.shift == shiftState::down};
}

std::vector<std::string> helpLines() {
    std::vector<std::string> out;
    std::string text = HelpText();
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        out.push_back(text.substr(from, at - from));
    out.push_back(text.substr(from));
    return out;
}

// Whether text names the key: name stands on its own, between the start, a space or "(" and the
// end, a space, ",", ":" or ")".
bool names(const std::string& text, const std::string& name) {
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        const bool before = at == 0 || text[at - 1] == ' ' || text[at - 1] == '(';
        const bool after =
            end == text.size() || std::string(" ,:)").find(text[end]) != std::string::npos;
        if (before && after) return true;
    }
    return false;
}

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(CommandTable, RowsStandInTheOrderOfTheirCommandsAndIdentifiersAreUnique) {
    const auto& rows = commandRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(code(rows[i].cmd), static_cast<int>(i)) << rows[i].ID;
        EXPECT_EQ(commandOf(rows[i].ID), rows[i].cmd) << rows[i].ID;
    }
    EXPECT_EQ(commandOf("nothing"), std::nullopt);
    EXPECT_EQ(commandOf(""), std::nullopt);
}

TEST(CommandTable, EveryBindingReachesItsCommandAndNoOtherMatchesIt) {
    for (const commandRow& r : commandRows()) {
        for (const keyBinding& b : r.keys) {
            for (bool shift : shiftsOf(b)) {
                const std::string what =
                    std::string(r.ID) + " " + nameOf(b) + (shift ? " with Shift" : "");
                switch (b.via) {
                    case route::key:
                        EXPECT_EQ(keyCommand(b.code, b.ctrl, shift), r.cmd) << what;
                        break;
                    case route::character:
                        EXPECT_FALSE(b.ctrl) << what;
                        EXPECT_EQ(charCommand(b.code, false, shift), r.cmd) << what;
                        EXPECT_FALSE(charCommand(b.code, true, shift)) << what;  // AltGr, Ctrl
                        break;
                    case route::menuKey:
                        // The system's context-menu keys reach the window as that request.
                        EXPECT_FALSE(keyCommand(b.code, b.ctrl, shift)) << what;
                        break;
                }
            }
        }
    }
    // No two bindings of the table match the same message.
    const auto& rows = commandRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (const keyBinding& x : rows[i].keys)
            for (std::size_t j = 0; j < rows.size(); ++j)
                for (const keyBinding& y : rows[j].keys) {
                    if (&x == &y || x.via != y.via || x.code != y.code || x.ctrl != y.ctrl)
                        continue;
                    const bool apart = x.shift != shiftState::any && y.shift != shiftState::any &&
                                       x.shift != y.shift;
                    EXPECT_TRUE(apart) << rows[i].ID << " and " << rows[j].ID << ": " << nameOf(x);
                }
}

TEST(CommandTable, TheTooltipAndTheHelpBoxNameEveryBindingTheyShow) {
    const std::vector<std::string> lines = helpLines();
    for (const commandRow& r : commandRows()) {
        const std::string tip(tipText(r.shownOn));
        const std::string line = helpLineText(r.helpLine);
        if (r.helpLine != 0) {
            EXPECT_TRUE(hasLine(lines, line)) << r.ID << ": " << line;
        }
        bool helpNames = false;
        for (const keyBinding& b : r.keys) {
            const std::string name = nameOf(b);
            // The tooltip names its keys in its last parentheses.
            if (b.inTip && *r.shownOn != '\0') {
                const std::size_t open = tip.rfind('(');
                ASSERT_NE(open, std::string::npos) << r.ID << ": " << tip;
                EXPECT_TRUE(names(tip.substr(open), name)) << r.ID << " " << name << ": " << tip;
            }
            if (b.inHelp) {
                EXPECT_TRUE(names(line, name)) << r.ID << " " << name << ": " << line;
                helpNames = true;
            }
        }
        // The digits, the comma and the point are named in words, on the line of "000".
        if (r.ID == std::string(".") || (r.ID[0] >= '0' && r.ID[0] <= '9' && r.ID[1] == '\0')) {
            EXPECT_NE(line.find("0–9"), std::string::npos) << r.ID;
            EXPECT_NE(line.find("virgül veya nokta"), std::string::npos) << r.ID;
        } else if (!r.keys.empty()) {
            EXPECT_TRUE(helpNames) << r.ID << " has keys the help box does not name";
        }
        // The reader's shortcut is the first key the tooltip names.
        if (*r.shownOn != '\0' && r.shownOn == std::string(r.ID)) {
            std::string first;
            for (const keyBinding& b : r.keys)
                if (b.inTip && first.empty()) first = nameOf(b);
            EXPECT_EQ(shortcutText(r.ID), first) << r.ID;
        }
    }
}

TEST(CommandTable, EveryButtonHasItsRowAndOnlyRowsWithAButtonFlash) {
    std::vector<button> buttons;
    buildButtons(buttons);
    for (const button& b : buttons) {
        const std::optional<command> c = commandOf(b.ID);
        ASSERT_TRUE(c) << b.ID;
        EXPECT_EQ(rowOf(*c).shownOn, b.ID);
        EXPECT_EQ(b.Hint, markText(b.ID)) << b.ID;
    }
    for (const commandRow& r : commandRows())
        if (r.flashes) {
            EXPECT_GE(index(buttons, r.shownOn), 0) << r.ID;
        }
}

// Through the shell: a key or a character of a row that flashes flashes that row's button and
// sounds as the row says.
TEST_F(shellTest, EveryBindingOfAFlashingRowFlashesItsButtonAndSounds) {
    start();
    feeds.truncgilError = feeds.tcmbError = "offline";
    for (const commandRow& r : commandRows()) {
        if (!r.flashes) continue;
        for (const keyBinding& b : r.keys) {
            if (b.via == route::menuKey) continue;
            for (bool shift : shiftsOf(b)) {
                const std::string what = std::string(r.ID) + " " + nameOf(b);
                a->pointer.flash = -1;
                sys.sounds.clear();
                sys.ctrl = b.ctrl;
                sys.shift = shift;
                if (b.via == route::key)
                    EXPECT_TRUE(a->onKeyDown(b.code)) << what;
                else
                    a->onChar(b.code);
                EXPECT_EQ(a->pointer.flash, button(r.shownOn)) << what;
                ASSERT_EQ(sys.sounds.size(), 1u) << what;
                EXPECT_EQ(sys.sounds.back(),
                          r.sound == keySoundKind::equals ? &a->equalsWav : &a->clickWav)
                    << what;
            }
        }
    }
}

TEST_F(shellTest, TheMenuKeyPressesTheSettingsButton) {
    start();
    a->onMenuKey();
    EXPECT_EQ(a->pointer.flash, button(rowOf(command::settings).shownOn));
    bool opened = false;
    for (const std::string& c : sys.calls)
        opened = opened || c.rfind("popupMenu ", 0) == 0;
    EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace kalvora
