// The marker program's menu table: which text of the text table each popup and item
// of menu 128 takes (the tool tips come from the same texts).
#pragma once

struct MenuRow {
  int popup;    // popup position, or 99999: the item is found by its command
  int command;  // command id, or 99999 for a popup's own caption
  int text;     // text number
};

inline constexpr int kMenuByCommand = 99999;
inline constexpr int kMenuTableRows = 115;
extern const MenuRow kMenuTable[kMenuTableRows + 1];
