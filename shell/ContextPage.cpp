// The context-menu page of the customise sheet.
#include "shell/ContextPage.h"

#include <algorithm>
#include <cstring>

#include "base/TextTable.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "shell/AttrSheet.h"

namespace {

constexpr int kPageFontHeight = -12;
constexpr int kShortcutColumn = 20;
constexpr int kSeparatorText = 81505;

struct TextRow {
  int id;
  int text;
};
constexpr TextRow kTexts[] = {{1111, 81500}, {1112, 81501}, {1113, 81502}, {1107, 81503},
                              {1108, 81504}, {1109, 917},   {1110, 815}};

// Writes the low byte first whatever the machine's own byte order. The shift is done on the
// unsigned value, so -1 becomes four bytes of 0xFF.
void PutInt(int32_t v, uint8_t* p) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// Items with their command ids as item data (-1 kept as all bits set).
void AddItem(CListBox* list, const char* text, int32_t id, int at = -1) {
  // The row comes from the list's answer, not from `at`, so the id is attached to the item
  // wherever the list placed it.
  const int row = at < 0 ? list->AddString(text) : list->InsertString(at, text);
  list->SetItemData(row, static_cast<std::uintptr_t>(static_cast<uint32_t>(id)));
}

// The marker's right-button menu when it has no file: text number and command.
constexpr TextRow kMarkerDefaultMenu[] = {
    {21008, 41042}, {21009, 41043}, {-1, kSeparatorText}, {21020, 41067}, {21015, 41062},
    {21016, 41063}, {21017, 41064}, {21018, 41065},       {-1, kSeparatorText}, {21006, 41022},
    {21007, 41023}, {-1, kSeparatorText}, {21022, 41082}, {21010, 41044},
};

// Undoes the widening in AddItem: the low 32 bits are taken back as a signed number, so a
// separator reads as -1 again on 32-bit and 64-bit builds alike.
int32_t ItemId(const CListBox* list, int row) { return static_cast<int32_t>(static_cast<uint32_t>(list->GetItemData(row))); }

}  // namespace

// The buffer starts as zeros, which supplies the terminator and the padding behind each text. Two
// entries make 4 + 2 * 264 = 532 bytes, the second record starting at byte 268.
std::vector<uint8_t> ContextMenuFileBytes(const std::vector<ContextMenuEntry>& entries) {
  constexpr size_t kEntry = 4 + kContextMenuTextBytes;
  std::vector<uint8_t> bytes(4 + kEntry * entries.size(), 0);
  PutInt(static_cast<int32_t>(entries.size()), bytes.data());
  for (size_t k = 0; k < entries.size(); ++k) {
    uint8_t* at = bytes.data() + 4 + kEntry * k;
    PutInt(entries[k].id, at);
    const size_t length = std::min<size_t>(static_cast<size_t>(entries[k].text.GetLength()), kContextMenuTextBytes - 1);
    std::memcpy(at + 4, entries[k].text.GetString(), length);
  }
  return bytes;
}

// "Open", a tab and "Ctrl+O" have the tab at byte 4, so 16 spaces are added and the shortcut
// starts at byte 20. The length is limited twice: once on the input, and again at the end because
// the padding can make the text longer than it was.
CString ColumnShortcut(const char* text) {
  CString s(text != nullptr ? text : "");
  if (s.GetLength() > kContextMenuTextBytes - 1) s = s.Left(kContextMenuTextBytes - 1);
  const int tab = s.Find('\t');
  if (tab < 0) return s;
  const CString name = s.Left(tab);
  const CString shortcut = s.Mid(tab + 1);
  CString out = name;
  if (tab < kShortcutColumn) {
    while (out.GetLength() < kShortcutColumn) out += ' ';
  } else {
    out += ' ';
  }
  out += shortcut;
  return out.GetLength() > kContextMenuTextBytes - 1 ? out.Left(kContextMenuTextBytes - 1) : out;
}

IMPLEMENT_DYNAMIC(CContextPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CContextPage, CPropertyPage)
  ON_LBN_SELCHANGE(CContextPage::kMenus, OnMenuChange)
  ON_BN_CLICKED(CContextPage::kUp, OnUp)
  ON_BN_CLICKED(CContextPage::kDown, OnDown)
  ON_BN_CLICKED(CContextPage::kAdd, OnAdd)
  ON_BN_CLICKED(CContextPage::kDelete, OnDelete)
END_MESSAGE_MAP()

CContextPage::CContextPage() : CPropertyPage(IDD) {}

CString CContextPage::FilePath() const {
  return ContextMenuFilePath(m_module == 0 ? "$$14506" : m_module == kMarkerModule ? "$$14508" : "$$14507");
}

// Both the menu list and the command list get their menus here, so the two see the same items at
// the same positions. Each call loads a fresh copy, which the caller's CMenu then owns.
bool CContextPage::LoadOffered(CMenu& menu, UINT resource, int which) const {
  if (!menu.LoadMenu(resource)) return false;
  // The names as the menu bar shows them (the resources hold placeholders).
  if (m_relabel) m_relabel(menu, which);
  // Deleting by command also finds items inside the submenus, so the position of the submenu
  // doesn't matter.
  if (m_module == kMarkerModule)
    for (UINT id : kMarkerRemoved) menu.DeleteMenu(id, MF_BYCOMMAND);
  return true;
}

// The three lists are subclassed before anything is filled, since FillCommands and LoadFile reach
// them through their members. Module 1 offers two menu bars one after the other in the same list,
// the others just one.
BOOL CContextPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  MakeFontOfHeight(this, m_font, kPageFontHeight);
  m_first = m_module == 0 ? kPatternMenu : m_module == kMarkerModule ? kMarkerMenu : kGradingMenu;
  m_second = m_module == 1 ? kPatternMenu : 0;
  if (!m_menus.SubclassDlgItem(kMenus, this) || !m_commands.SubclassDlgItem(kCommands, this) ||
      !m_context.SubclassDlgItem(kContext, this))
    return FALSE;
  CListBox* menus = &m_menus;
  m_firstCount = 0;
  for (UINT resource : {m_first, m_second}) {
    if (resource == 0) continue;
    CMenu menu;
    if (!LoadOffered(menu, resource, resource == m_first ? 0 : 1)) return FALSE;
    const int count = static_cast<int>(menu.GetMenuItemCount());
    // Kept for FillCommands, which uses it to tell the rows of the first menu from those of the
    // second.
    if (resource == m_first) m_firstCount = count;
    for (int i = 0; i < count; ++i) {
      CString name;
      menu.GetMenuString(static_cast<UINT>(i), name, MF_BYPOSITION);
      if (!name.IsEmpty()) menus->AddString(name);
    }
  }
  menus->SetCurSel(0);
  FillCommands(0);
  LoadFile();
  for (const TextRow& row : kTexts)
    if (CWnd* w = GetDlgItem(row.id)) w->SetWindowText(AfxLoadText(row.text).GetString());
  if (m_font.GetSafeHandle() != nullptr) {
    SetFont(&m_font);
    // The controls keep only the font's handle, so m_font must live as long as the page. The last
    // FALSE includes controls that have no permanent window object.
    SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), TRUE, FALSE);
  }
  return TRUE;
}

// Fills the command list for row `a` of the menu list. With 6 items in the first menu, row 8 is
// not below 6, so it means position 8 - 6 = 2 in the second menu; without a second menu the call
// changes nothing.
void CContextPage::FillCommands(int a) {
  CMenu menu;
  int position = a;
  if (a < m_firstCount) {
    if (!LoadOffered(menu, m_first, 0)) return;
  } else if (m_second != 0) {
    if (!LoadOffered(menu, m_second, 1)) return;
    position = a - m_firstCount;
  } else {
    return;
  }
  CListBox* commands = List(kCommands);
  // Emptied only after the menu has loaded, so a failed load leaves the previous commands on show.
  commands->ResetContent();
  if (CMenu* popup = menu.GetSubMenu(position)) {
    for (int i = 0, n = static_cast<int>(popup->GetMenuItemCount()); i < n; ++i) {
      char text[kContextMenuTextBytes] = {};
      popup->GetMenuString(static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      // The menu's own separators have no text and are passed over; one separator entry is added
      // after the loop instead.
      if (text[0] == '\0') continue;
      const UINT id = popup->GetMenuItemID(i);
      if (id == kFirstRecentFile) continue;
      AddItem(commands, ColumnShortcut(text), static_cast<int32_t>(id));
    }
  }
  // Added even when the position has no submenu, so the list has at least this row for the
  // selection below.
  AddItem(commands, AfxLoadText(kSeparatorText), -1);
  commands->SetCurSel(0);
}

// Only a file that can't be opened brings up the marker's default menu. One that opens but holds
// no entries gives an empty list, so a menu the user has emptied stays empty.
void CContextPage::LoadFile() {
  std::vector<ContextMenuEntry> entries;
  if (ReadContextMenuFile(FilePath(), &entries) < 0) {
    if (m_module == kMarkerModule) LoadDefaultMenu();
    return;
  }
  CListBox* context = List(kContext);
  context->ResetContent();
  for (const ContextMenuEntry& e : entries) AddItem(context, e.text, e.id);
  if (context->GetCount() > 0) context->SetCurSel(0);
}

void CContextPage::LoadDefaultMenu() {
  CListBox* context = List(kContext);
  context->ResetContent();
  // The first number of each row is stored as the command id and the second is looked up as the
  // text; separators carry -1 as their id.
  for (const TextRow& row : kMarkerDefaultMenu) AddItem(context, AfxLoadText(row.text), row.id);
  context->SetCurSel(0);
}

std::vector<ContextMenuEntry> CContextPage::Entries() const {
  std::vector<ContextMenuEntry> out;
  const CListBox* context = List(kContext);
  // Before the dialog's controls exist there is no list to ask, and the result is empty.
  if (context->m_hWnd == nullptr) return out;
  for (int i = 0, n = context->GetCount(); i < n; ++i) {
    ContextMenuEntry e;
    context->GetText(i, e.text);
    e.id = ItemId(context, i);
    out.push_back(e);
  }
  return out;
}

void CContextPage::OnMenuChange() { FillCommands(List(kMenus)->GetCurSel()); }

// Nothing checks for a command already in the menu, so the same one, separators above all, can be
// added several times.
void CContextPage::OnAdd() {
  CListBox* commands = List(kCommands);
  const int row = commands->GetCurSel();
  if (row < 0) return;
  CString text;
  commands->GetText(row, text);
  CListBox* context = List(kContext);
  AddItem(context, text, ItemId(commands, row));
  context->SetCurSel(context->GetCount() - 1);
}

void CContextPage::OnDelete() {
  CListBox* context = List(kContext);
  const int row = context->GetCurSel();
  if (row < 0) return;
  context->DeleteString(static_cast<UINT>(row));
  const int n = context->GetCount();
  // The selection stays on the same row, which now holds the next item. Deleting row 2 of 3 leaves
  // 2 items, so row 2 is gone and the selection goes to row 0.
  if (n > 0) context->SetCurSel(row < n ? row : 0);
}

// Takes the item out and puts it back, so the target row counts in the shortened list. With 4
// items, moving row 1 down deletes it and inserts at 2, behind its old neighbour. Moving row 3
// down gives 4, beyond the 3 left, so it is appended and stays last; row 0 moved up is held at 0.
void CContextPage::Move(int by) {
  CListBox* context = List(kContext);
  const int row = context->GetCurSel();
  if (row < 0) return;
  CString text;
  context->GetText(row, text);
  const int32_t id = ItemId(context, row);
  context->DeleteString(static_cast<UINT>(row));
  const int n = context->GetCount();
  int at = row + by;
  if (at < 0) at = 0;
  if (at > n) at = -1;  // appended
  AddItem(context, text, id, at);
  context->SetCurSel(at < 0 ? n : at);
}

void CContextPage::OnUp() { Move(-1); }
void CContextPage::OnDown() { Move(1); }

void CContextPage::OnOK() {
  // An empty list is written too, as a count of zero and nothing else. The list box is read here,
  // before the base class gets to close the page.
  const std::vector<uint8_t> bytes = ContextMenuFileBytes(Entries());
  const CString path = FilePath();
  const bool written = WriteFileAtomic(path, bytes.data(), bytes.size());
  // The marker says so; the page closes either way, the old file kept.
  if (!written && m_module == kMarkerModule)
    AfxMessageBox((AfxLoadText(kTextNotWritten) + "\n" + path).GetString(), MB_OK | MB_ICONEXCLAMATION);
  CPropertyPage::OnOK();
}
