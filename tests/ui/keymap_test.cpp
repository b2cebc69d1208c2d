#include "ui/keymap.h"

#include <gtest/gtest.h>

namespace kalvora {
namespace {

// The identifier of what the map gives, "" for nothing.
std::string named(std::optional<command> c) {
    return c ? idOf(*c) : "";
}

TEST(KeyCommand, EveryRowOfBothTables) {
    struct Case {
        unsigned vk;
        bool ctrl, shift;
        const char* command;
    };
    const Case cases[] = {
        {0x4C, true, false, "mc"},       {0x50, true, false, "m+"},
        {0x51, true, false, "m-"},       {0x52, true, true, "mr"},
        {0x08, false, false, "back"},    {0x0D, false, false, "="},
        {0x1B, false, false, "ac"},      {0x2E, false, false, "c"},
        {0x70, false, false, "help"},    {0x71, false, true, "theme"},
        {0x72, false, false, "font"},    {0x73, false, false, "buttons"},
        {0x73, false, true, "depth"},    {0x74, false, false, "refresh"},
        {0x78, false, false, "sign"},    {0x76, false, false, "decimals"},
        {0x76, false, true, "rounding"}, {0x77, false, false, "kdvrate"},
        {0x77, false, true, "kdvrate"},  {0x54, true, false, "ontop"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(named(keyCommand(c.vk, c.ctrl, c.shift)), c.command) << std::hex << c.vk;
}

TEST(KeyCommand, CtrlVAndShiftInsertPaste) {
    for (bool shift : {false, true})
        EXPECT_EQ(keyCommand(0x56, true, shift), command::paste);
    EXPECT_EQ(keyCommand(0x2D, false, true), command::paste);
    // Insert alone and Ctrl+Insert stay unused; so does Ctrl+S (the roll window's own).
    EXPECT_FALSE(keyCommand(0x2D, false, false).has_value());
    EXPECT_FALSE(keyCommand(0x2D, true, false).has_value());
    EXPECT_FALSE(keyCommand(0x2D, true, true).has_value());
    EXPECT_FALSE(keyCommand(0x53, true, false).has_value());
}

TEST(KeyCommand, CtrlSelectsItsOwnTableOnly) {
    EXPECT_EQ(keyCommand(0x43, true, false), command::copy);
    EXPECT_EQ(keyCommand(0x43, true, true), command::copy);
    // Without Ctrl the letters are characters, not key-down commands; with Ctrl the function
    // keys do nothing.
    for (unsigned vk : {0x43u, 0x4Cu, 0x50u, 0x51u, 0x52u, 0x54u, 0x56u, 0x41u})
        EXPECT_FALSE(keyCommand(vk, false, false).has_value()) << std::hex << vk;
    for (unsigned vk : {0x08u, 0x0Du, 0x1Bu, 0x2Eu, 0x70u, 0x73u, 0x74u, 0x76u, 0x77u, 0x78u})
        EXPECT_FALSE(keyCommand(vk, true, false).has_value()) << std::hex << vk;
    EXPECT_FALSE(keyCommand(0x75, true, false).has_value());   // Ctrl+F6
    EXPECT_EQ(keyCommand(0x75, false, false), command::roll);  // F6
}

TEST(KeyCommand, TabAndSpaceMoveAndPressTheFocusWithoutCtrlOnly) {
    EXPECT_EQ(keyCommand(0x09, false, false), command::focusNext);
    EXPECT_EQ(keyCommand(0x09, false, true), command::focusPrevious);
    for (bool shift : {false, true}) {
        EXPECT_EQ(keyCommand(0x20, false, shift), command::pressFocused);
        // Ctrl+Tab and Ctrl+Space are not the window's; nor is the Menu key, which reaches the
        // window as a context-menu request.
        EXPECT_FALSE(keyCommand(0x09, true, shift).has_value());
        EXPECT_FALSE(keyCommand(0x20, true, shift).has_value());
        EXPECT_FALSE(keyCommand(0x5D, false, shift).has_value());
    }
    EXPECT_FALSE(keyCommand(0x79, false, true).has_value());  // Shift+F10: the same request
}

TEST(CharCommand, EveryRowOfTheTable) {
    struct Case {
        unsigned c;
        const char* command;
    };
    const Case cases[] = {
        {'0', "0"},      {'5', "5"},      {'9', "9"},    {'%', "%"},     {'*', "*"},
        {'x', "*"},      {'X', "*"},      {0x00D7, "*"}, {'+', "+"},     {',', "."},
        {'.', "."},      {'-', "-"},      {0x2212, "-"}, {'/', "/"},     {0x00F7, "/"},
        {'=', "="},      {'a', "cur4"},   {'A', "cur4"}, {'d', "cur0"},  {'D', "cur0"},
        {'e', "cur2"},   {'E', "cur2"},   {'g', "gt"},   {'G', "gt"},    {0x011F, "gt"},
        {0x011E, "gt"},  {'k', "sqrt"},   {'K', "sqrt"}, {'o', "avg"},   {'O', "avg"},
        {0x00F6, "avg"}, {0x00D6, "avg"}, {'s', "000"},  {'S', "000"},   {0x015F, "000"},
        {0x015E, "000"}, {'u', "mu"},     {'U', "mu"},   {0x00FC, "mu"}, {0x00DC, "mu"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(named(charCommand(c.c, false, false)), c.command) << c.c;
}

TEST(CharCommand, ShiftNotCaseTurnsCurrencyLettersAround) {
    // With Caps Lock on and Shift up a capital still converts into lira.
    EXPECT_EQ(named(charCommand('D', false, false)), "cur0");
    EXPECT_EQ(named(charCommand('D', false, true)), "cur1");
    EXPECT_EQ(named(charCommand('d', false, true)), "cur1");
    EXPECT_EQ(named(charCommand('E', false, true)), "cur3");
    EXPECT_EQ(named(charCommand('a', false, true)), "cur5");
    // V adds KDV, Shift+V takes it out, whatever the case.
    EXPECT_EQ(named(charCommand('v', false, false)), "kdv+");
    EXPECT_EQ(named(charCommand('V', false, false)), "kdv+");
    EXPECT_EQ(named(charCommand('V', false, true)), "kdv-");
    EXPECT_EQ(named(charCommand('v', false, true)), "kdv-");
    EXPECT_FALSE(charCommand('v', true, false));
    // Shift does not change other letters.
    EXPECT_EQ(named(charCommand('G', false, true)), "gt");
}

TEST(CharCommand, IgnoredCharacters) {
    // Control characters (Backspace, Enter, Esc, Ctrl+C), anything with Ctrl or AltGr down, and
    // characters outside the map; including the units whose low byte looks like a mapped letter.
    for (unsigned c : {0x08u, 0x0Du, 0x1Bu, 0x03u, 0x16u, 0x1Fu})
        EXPECT_FALSE(charCommand(c, false, false)) << c;
    for (unsigned c : {unsigned{'5'}, unsigned{'+'}, unsigned{'d'}, 0x015Fu})
        EXPECT_FALSE(charCommand(c, true, false)) << c;
    for (unsigned c :
         {0x20u, 0x62u, 0x42u, 0x7Au, 0x28u, 0x0131u, 0x0130u, 0x0144u, 0x0164u, 0x0141u, 0x0176u})
        EXPECT_FALSE(charCommand(c, false, false)) << c;
}

}  // namespace
}  // namespace kalvora
