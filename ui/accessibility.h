// What a screen reader sees of the painted window: one node for each thing that a sighted user
// reads or presses, in a fixed order (the display, the tape, the status line, the rate line, then
// the 42 keys in key-table order), each with its role, spoken name, value, description, keyboard
// shortcut, state and place in client pixels, taken from the window's view (window_view.h); which
// nodes changed between two such pictures; and which place lies next to another in a direction
// (spatial navigation). It knows no accessibility API: the Windows side turns nodes into
// IAccessible answers and changes into events.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/rect.h"
#include "ui/window_view.h"

namespace kalvora {

enum class accRole {
    staticText,  // the display and the three text lines
    pushButton,  // every key, the header buttons included
};

struct accNode {
    accRole role = accRole::staticText;
    std::string name;           // UTF-8; a text line's current text, a key's spoken name
    std::string value;          // the display's number as shown; empty for the others
    std::string description;    // the display's indicators, a key's tooltip
    std::string shortcut;       // the keyboard shortcut that the key's tooltip names
    std::string defaultAction;  // "Bas" for keys, empty for texts
    bool pressed = false;       // the key is drawn down (held with the mouse or flashed)
    bool unavailable = false;   // the key would do nothing now (see accNodes)
    rect location;              // client pixels
};

// The node order; the keys follow from accFirstKey in btnList's order.
constexpr int accDisplay = 0;
constexpr int accTape = 1;
constexpr int accStatus = 2;
constexpr int accRateLine = 3;
constexpr int accFirstKey = 4;

// The accessible name of the client area.
inline constexpr const char* accWindowName = "Kalvora";
// The name of the display node and the default action of every key.
inline constexpr const char* accDisplayName = "Ekran";
inline constexpr const char* accPressAction = "Bas";

// The spoken name of a key identifier (digits are their own names); empty for an unknown one.
std::string_view keyName(std::string_view id);

// Every node of the view. Keys are unavailable while they cannot act: every key while a menu or
// the message box is open (modal), "refresh" while a fetch runs (a second request is dropped), a
// currency key while its rate is missing.
std::vector<accNode> accNodes(const windowView& v);

// The node that has the reader's focus: the focused key while the keyboard cues show it (what
// Space presses), the display otherwise.
int accFocus(const windowView& v);

// The four directions of spatial navigation.
enum class direction { up, down, left, right };

// The neighbour of places[from] in the direction, by the places alone: of the places that lie
// wholly beyond its edge that way and share some of its extent across the direction (a place of
// the same row going left or right, of the same column going up or down), the nearest along the
// direction, then the one whose centre is closest across it, then the first in order. -1 when
// none lies that way (an edge: a place further off diagonally is no neighbour) or from is no
// index of places.
int spatialNeighbour(const std::vector<rect>& places, int from, direction d);

// What changed of one node between two pictures.
struct accChange {
    int node = 0;
    bool name = false;
    bool value = false;
    bool description = false;
    bool state = false;
    bool location = false;
};

// The nodes that differ, in node order; nothing for equal pictures. A picture of another size
// (the first one, for instance) counts every node of the new one as changed in every respect.
std::vector<accChange> accChanges(const std::vector<accNode>& before,
                                  const std::vector<accNode>& after);

}  // namespace kalvora
