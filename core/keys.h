// The key panel: the 42 clickable buttons of the window (six header buttons, six currency keys,
// the memory row and the main block) with their identifiers, labels, kinds and 96-dpi positions;
// their shortcut marks and tooltips, as the command table (command_table.h) gives them; the names
// shown by the header buttons; and the scaling to device pixels, hit-testing and lookup that the
// shell applies to the table. What a button does is decided by the shell and the engine, how it
// looks by painting.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/code.h"
#include "core/rect.h"

namespace kalvora {

// The kinds of button: painting takes a key's colours (and a few of its sizes) by its kind.
enum class keyKind : int {
    digit = 0,      // the digits, "000" and ","
    operation = 1,  // the operators, "=", "%", "MU", the sign and Backspace
    function = 2,   // the memory row: memory, square root, average, grand total
    clear = 3,      // "C" and "AC"
    currency = 4,   // the six conversion keys
    header = 5,     // the six buttons of the header row
};

// The display's faces, by the font setting (fontNames): seven segments, handwriting, book.
enum class displayFace : int { segments = 0, handwriting = 1, book = 2 };
// Key corners, by the key style (styleNames).
enum class keyStyle : int { sharp = 0, rounded = 1 };
// Key relief, by the depth setting (depthNames): flat ("2D"), raised on a plinth ("3D"), and
// the normal face with a shadow below.
enum class keyRelief : int { flat = 0, raised = 1, normal = 2 };

struct button {
    std::string ID;     // the command identifier, unique in the table
    std::string Label;  // drawn centred on the face; empty for "settings", which shows a gear
    std::string Hint;   // keyboard mark in the lower-right corner (from the command table); never
                        // drawn on a header button
    keyKind Kind = keyKind::digit;
    int X = 0;  // position and size in 96-dpi units from the top-left of the client area
    int Y = 0;
    int W = 0;
    int H = 0;
    rect rc;  // the face in device pixels, written by layout
};

// Empties btnList and appends the 42 buttons in table order (painting order and hit priority),
// with rc zero.
void buildButtons(std::vector<button>& btnList);

// A 96-dpi length in device pixels: the integer part of v * dpi / 96 + 0.5. A dpi below 96 (or
// not a number) is taken as 96.
int s(double v, double dpi);

// Writes rc of every button for the dpi. The far edges are scaled from X + W and Y + H, not
// added up from scaled parts, so the gaps between keys stay as even as rounding allows.
void layout(std::vector<button>& btnList, double dpi);

// Index of the first button whose face holds the client point (L <= x < R, T <= y < B), or -1.
int hit(const std::vector<button>& btnList, int x, int y);

// Index of the first button whose ID equals id byte for byte, or -1.
int index(const std::vector<button>& btnList, std::string_view id);

// Tooltip texts by button identifier, in the key table's order: every button except the ten
// digits has one. Made from the command table (command_table.h), which also gives the marks.
struct tipEntry {
    std::string ID;
    std::string Text;
};
const std::vector<tipEntry>& tipTexts();

// The tooltip of a button identifier, empty when it has none.
std::string_view tipText(std::string_view id);

// Display fonts, by the font setting: seven-segment, handwriting, book ("Arial").
inline constexpr std::array<const char*, 3> fontNames = {"DİJİTAL", "EL YAZISI", "KİTAP"};
// Key corners, by the key style: sharp, rounded.
inline constexpr std::array<const char*, 2> styleNames = {"KESKİN", "YUVARLAK"};
// Key relief, by the depth setting.
inline constexpr std::array<const char*, 3> depthNames = {"2D", "3D", "NORMAL"};
// Labels of the currency keys "cur0" ... "cur5"; even keys convert into lira, odd ones out of it.
inline constexpr std::array<const char*, 6> curLabels = {"USD/TL",  "TL/USD",   "EURO/TL",
                                                         "TL/EURO", "ALTIN/TL", "TL/ALTIN"};

}  // namespace kalvora
