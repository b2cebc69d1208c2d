// Ctrl+V and Shift+Insert in the shell: a pasted amount entered as if typed, silently, and every
// way a paste can enter nothing.
#include <gtest/gtest.h>

#include "core/paste.h"
#include "tests/ui/shell_fixture.h"

namespace kalvora {
namespace {

class pasteTest : public shellTest {
  protected:
    void ctrlV() {
        sys.ctrl = true;
        EXPECT_TRUE(a->onKeyDown(0x56));
        a->onChar(0x16);  // the control character that follows Ctrl+V
        sys.ctrl = false;
    }
    void shiftInsert() {
        sys.shift = true;
        EXPECT_TRUE(a->onKeyDown(0x2D));
        sys.shift = false;
    }
};

TEST_F(pasteTest, EntersTheNumberAsTypedWithoutSoundOrFlash) {
    start();
    sys.clipboardIn = "1.234,56";
    // The start of a calculation, then "+ 1 =".
    sys.sounds.clear();
    ctrlV();
    EXPECT_EQ(display(), "1.234,56");
    EXPECT_TRUE(sys.sounds.empty());
    EXPECT_EQ(sys.count("setTimer 1 110"), 0);
    EXPECT_EQ(sys.calls.back(), "invalidate");
    type("+1=");
    EXPECT_EQ(display(), "1.235,56");
    EXPECT_EQ(a->calc->Tape(), "1.234,56 + 1 =");

    // The right operand of a pending operator, in place of a number being typed; Backspace
    // edits it.
    type("12+9");
    sys.clipboardIn = "(0.5007)";
    shiftInsert();
    EXPECT_EQ(display(), "-0,5007");
    a->onKeyDown(0x08);
    EXPECT_EQ(display(), "-0,500");
    type("=");
    EXPECT_EQ(display(), "11,5");
    EXPECT_EQ(a->calc->Tape(), "12 + (-0,5) =");
    // Ctrl+C gives back what a paste reads.
    sys.ctrl = true;
    a->onKeyDown(0x43);
    sys.ctrl = false;
    EXPECT_EQ(sys.clipboard, "11,5");
}

TEST_F(pasteTest, WhatIsNoNumberOnlySaysSo) {
    struct Case {
        std::optional<std::string> clipboard;
        const char* info;
    };
    const Case cases[] = {
        {std::nullopt, kPasteNoText},  // empty, not text, or held by another program
        {"", kPasteNoText},           {"abc", kPasteNotNumber},
        {"12,3,4", kPasteNotNumber},  {"123456789012345678901", kPasteTooLong},
    };
    for (const Case& c : cases) {
        start();
        type("7+8");
        sys.clipboardIn = c.clipboard;
        ctrlV();
        EXPECT_EQ(a->calc->Info, c.info);
        EXPECT_EQ(display(), "8");
        EXPECT_EQ(a->calc->Tape(), "7 + ");
        // The next key clears the text and goes on with the calculation as it was.
        type("=");
        EXPECT_EQ(display(), "15");
        EXPECT_EQ(a->calc->Info, "");
    }
}

TEST_F(pasteTest, IgnoredInTheErrorState) {
    start();
    type("5/0=");
    ASSERT_EQ(display(), "HATA");
    const std::string info = a->calc->Info;
    sys.clipboardIn = "5";
    sys.clear();
    ctrlV();
    shiftInsert();
    EXPECT_EQ(display(), "HATA");
    EXPECT_EQ(a->calc->Info, info);
    EXPECT_EQ(sys.count("clipboardText"), 0);
}

}  // namespace
}  // namespace kalvora
