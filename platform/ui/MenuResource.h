// Menus and accelerator tables as readable text in the resource folder.
//
// "Menu/<id>.mnu": a menu bar, its popups nested with "end":
//
//   menu 128
//   popup "&File"                        ; a text number (#1001) or "text"
//     item 57601 "&New\tCtrl+N"          ; command id, text, then state words
//     item 57603 "&Save" grayed
//     separator
//     popup "&Recent"
//       item 57616 "Recent file" checked
//     end
//   end
//
// State words: grayed, disabled, checked, radio, default. An item's text after a tab
// is its shortcut, shown right-aligned. Items may stand on the bar itself.
//
// "Menu/<id>.acc": the accelerator table of the same id, one key a line:
//
//   accelerators 128
//   key Ctrl+N 57600
//   key Shift+Del 57634
//   key F5 12111
//
// A key is Ctrl, Shift and Alt joined by '+' before a key name (A-Z, 0-9, F1-F24,
// Back, Tab, Enter, Esc, Space, PgUp, PgDn, End, Home, Left, Up, Right, Down, Ins,
// Del, Num0-Num9, Plus, Minus, Comma, Period). Texts with a number come from the
// text table when the menu is built.
#pragma once
#include <vector>

#include "platform/core/String.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"

struct CMenuTemplateItem {
  enum Kind { kItem, kSeparator, kPopup } kind = kItem;
  int id = 0;
  int textNumber = -1;  // >= 0: the text comes from the text table
  CString text;
  UINT state = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MFT_RADIOCHECK, MF_DEFAULT
  std::vector<CMenuTemplateItem> items;  // a popup's
  int line = 0;
};

struct CMenuTemplate {
  int id = 0;
  std::vector<CMenuTemplateItem> items;
};

struct CAccelTemplate {
  int id = 0;
  std::vector<ACCEL> entries;
};

// The most a resource may hold; more is refused.
inline constexpr int kMaxMenuBytes = 256 * 1024;
inline constexpr int kMaxMenuItems = 4096;   // items and popups together
inline constexpr int kMaxMenuDepth = 8;      // popups inside popups
inline constexpr int kMaxMenuText = 260;     // bytes of an item's text
inline constexpr int kMaxAccelEntries = 1024;

// Parse a resource's text; false with the line and reason on a fault.
bool ParseMenuTemplate(const char* text, size_t size, CMenuTemplate* out, CTemplateError* error);
bool ParseAccelTemplate(const char* text, size_t size, CAccelTemplate* out, CTemplateError* error);
// Loads "Menu/<id>.mnu" / "Menu/<id>.acc" from the resource folder; false when the
// file is missing or damaged (the error says which and where).
bool LoadMenuTemplate(int id, CMenuTemplate* out, CTemplateError* error = nullptr);
bool LoadAccelTemplate(int id, CAccelTemplate* out, CTemplateError* error = nullptr);
// A menu bar built from a template (texts by number from the text table).
HMENU BuildMenu(const CMenuTemplate& t);
