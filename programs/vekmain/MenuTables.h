// The menu tables: for each module's menu, the text of every popup and item (by text
// number), and the texts of tool-bar commands that have no menu item. The main frame's
// menu builder (CMainFrame::BuildMenus) relabels the menu resources from them, so the
// interface language is a matter of the text file.
#pragma once
#include <cstdint>

// One 12-byte entry: place, item and text, as the menu customising dialog copies it.
struct SMenuEntry {
  int32_t place;  // kMenuCommand; 0 or more: a top-level popup's index; below 0: no item
  int32_t item;   // the command id; with a popup index: kMenuPopup or an item's position
  int32_t text;   // the text number
};
inline constexpr int32_t kMenuCommand = 99999;  // place: the entry names a command
inline constexpr int32_t kMenuPopup = 99999;    // item: the popup itself
inline constexpr int32_t kMenuNoItem = -1;      // place: a command without a menu item
inline constexpr SMenuEntry kMenuTableEnd{99999, 99999, 99999};

enum class MenuTable : int8_t { kMainScreen, kFiles, kPattern, kGrading, kPlot };

// The table of a module's menu, ending with kMenuTableEnd.
const SMenuEntry* GetMenuTable(MenuTable table);
// The entries before the end entry.
int MenuTableSize(const SMenuEntry* table);

// The pattern design menu's fixed lists: the items a trimmed menu goes without (one id
// is listed twice), and the items it never shows (deleted from its tool bars as well).
inline constexpr int kDesignTrimCount = 15;
inline constexpr int kDesignRemovalCount = 4;
extern const int32_t kDesignTrimList[kDesignTrimCount];
extern const int32_t kDesignRemovalList[kDesignRemovalCount];
// Commands the pattern design menu always goes without. The construction-step player
// (12981) stays: its File menu item is how the studio reaches it.
inline constexpr int kDesignDroppedCount = 3;
extern const int32_t kDesignDroppedList[kDesignDroppedCount];

// 1: the pattern design menu goes without the items of the trim list.
extern int16_t g_trimDesignMenu;
