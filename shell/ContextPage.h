// CContextPage (dialog 5655), the customise sheet's context-menu page: the user picks
// a menu of the module's menu bar (list 1001), commands from it (list 1106) and builds
// the menu a right click opens in the views (list 1002), with separators. OK and Apply
// write it to "$$14506.par" (pattern design) or "$$14507.par" (grading) in the Par
// folder; the views read the file on every right click.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PropertySheet.h"
#include "shell/ContextMenuFile.h"

// The file's bytes for the entries: a 32-bit count, then per entry its id and its text
// in a 260-byte field (cut to 259 bytes and a terminator).
std::vector<uint8_t> ContextMenuFileBytes(const std::vector<ContextMenuEntry>& entries);
// A menu item's text as the command list shows it: the shortcut after a tab moved to
// byte 20 with spaces before it. A tab at byte 20 or later becomes one space. At most
// 259 bytes.
CString ColumnShortcut(const char* text);

class CContextPage : public CPropertyPage {
  DECLARE_DYNAMIC(CContextPage)
 public:
  enum { IDD = 5655 };
  static constexpr int kMenus = 1001, kCommands = 1106, kContext = 1002;
  static constexpr int kUp = 1107, kDown = 1108, kAdd = 1109, kDelete = 1110;
  static constexpr UINT kPatternMenu = 31136, kGradingMenu = 130;
  static constexpr UINT kFirstRecentFile = 0xE110;

  // The marker program's form: its menu 128 offered without the output to file
  // (21087, which does nothing), the file "$$14508.par", a default menu when the file
  // cannot be read, and a message when the file cannot be written. The multi-fabric
  // output (21051), which the frame takes out of its menu at start, stays on offer:
  // the right-button menu is where the user puts it.
  static constexpr int16_t kMarkerModule = 2;
  static constexpr UINT kMarkerMenu = 128;
  static constexpr UINT kMarkerRemoved[1] = {21087};
  static constexpr int kTextNotWritten = 40681;

  CContextPage();

  // 0 in pattern design, 1 otherwise, kMarkerModule the marker; set before the sheet runs.
  int16_t m_module = 0;
  // Relabels a loaded menu from the texts (0 the first menu, 1 the second); none: the
  // texts as the resource holds them.
  std::function<void(CMenu&, int)> m_relabel;

  BOOL OnInitDialog() override;
  // Writes the file, then the base.
  void OnOK() override;
  void OnMenuChange();
  void OnAdd();
  void OnDelete();
  void OnUp();
  void OnDown();

  CString FilePath() const;
  // The entries of list 1002 in order.
  std::vector<ContextMenuEntry> Entries() const;

 private:
  void FillCommands(int menu);
  void LoadFile();
  void LoadDefaultMenu();
  bool LoadOffered(CMenu& menu, UINT resource, int which) const;
  CListBox* List(int id) { return id == kMenus ? &m_menus : id == kCommands ? &m_commands : &m_context; }
  const CListBox* List(int id) const { return id == kMenus ? &m_menus : id == kCommands ? &m_commands : &m_context; }
  void Move(int by);

  UINT m_first = kPatternMenu;
  UINT m_second = 0;
  int m_firstCount = 0;
  CFont m_font;
  CListBox m_menus, m_commands, m_context;
  DECLARE_MESSAGE_MAP()
};
