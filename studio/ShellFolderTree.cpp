// The folder tree over the file system: filling, enumerating on demand, icons,
// clicks and the right-click menu.
#include "studio/ShellFolderTree.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/sys/MessageBox.h"
#include "platform/sys/Places.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TreeDefs.h"
#include "platform/ui/DialogTemplate.h"
#include "studio/Trash.h"
#include "studio/TreeIcons.h"

namespace fs = std::filesystem;

namespace {

// Text ids for AfxLoadText. The question, the bad name and the taken name each take one string
// argument; kTextDeleteFailed and kTextRenameFailed take two, the path and then the reason, so a
// changed text must keep that order.
constexpr int kTextOpen = 32720;
constexpr int kTextDelete = 32721;
constexpr int kTextRename = 32722;
constexpr int kTextDeleteQuestion = 32723;
constexpr int kTextDeleteFailed = 32724;
constexpr int kTextBadName = 32725;
constexpr int kTextNameTaken = 32726;
constexpr int kTextRenameFailed = 32727;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The shell's order: folders first, then files, each by name regardless of case.
struct Entry {
  std::string name;
  std::string path;
  bool folder;
};
bool Before(const Entry& a, const Entry& b) {
  if (a.folder != b.folder) return a.folder;
  return Lower(a.name) < Lower(b.name);
}

}  // namespace

BEGIN_MESSAGE_MAP(CShellFolderTree, CTreeCtrl)
  ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, OnItemExpanding)
  ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
  ON_NOTIFY_REFLECT(TVN_ENDLABELEDIT, OnEndLabelEdit)
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

void CShellFolderTree::AddRoot(const char* path, uint8_t expand) {
  m_roots.emplace_back(path ? path : "");
  m_expand.push_back(expand);
}

void CShellFolderTree::AddFilter(const char* extension) { m_filters.push_back(Lower(extension ? extension : "")); }

// Only the part from the last dot counts: with the filter ".sym", "Coat.SYM" gives ".sym" and is
// shown, while "coat.sym.bak" gives ".bak" and is not. With no filters no file is shown.
bool CShellFolderTree::Shown(const std::string& name) const {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = Lower(name.substr(dot));
  return std::find(m_filters.begin(), m_filters.end(), ext) != m_filters.end();
}

// Puts the item in the tree and its ItemData in m_items under the same handle, which is where the
// other methods look up its path and kind. Nothing is recorded when the tree refuses the item.
HTREEITEM CShellFolderTree::Insert(HTREEITEM parent, const std::string& name, const ItemData& data) {
  HTREEITEM item = InsertItem(name.c_str(), parent, TVI_LAST);
  if (!item) return nullptr;
  m_items[item] = data;
  TVITEM icon{};
  icon.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  icon.hItem = item;
  if (data.root && data.path.empty()) {
    icon.iImage = icon.iSelectedImage = kIconComputer;
  } else if (data.folder || data.root) {
    icon.iImage = kIconFolder;
    icon.iSelectedImage = kIconOpenFolder;
  } else {
    icon.iImage = icon.iSelectedImage = kIconFile;
  }
  SendMessage(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&icon));
  return item;
}

void CShellFolderTree::ShowIcons() {
  // The list is made once and used again by later fills. The images must be added in the order of
  // the Icon enum, whose values are the positions Insert uses.
  if (!m_icons.IsCreated() && m_icons.Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 0)) {
    AddTreeIcon(m_icons, kTreeFolderIcon, RGB(170, 140, 40), RGB(250, 220, 110));    // folder
    AddTreeIcon(m_icons, kTreeFolderIcon, RGB(170, 140, 40), RGB(255, 245, 190));    // open folder
    AddTreeIcon(m_icons, kTreePageIcon, RGB(40, 80, 200), RGB(120, 160, 230));       // file
    AddTreeIcon(m_icons, kTreeRootIcon, RGB(60, 90, 160), RGB(150, 200, 240));       // computer
  }
  SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(&m_icons));
}

// The pointer goes into m_items and stays good while other items are added, as std::map does not
// move its elements; it ends when this item is forgotten or the map is cleared.
const CShellFolderTree::ItemData* CShellFolderTree::DataOf(HTREEITEM item) const {
  auto it = m_items.find(item);
  return it == m_items.end() ? nullptr : &it->second;
}

void CShellFolderTree::Fill() {
  ShowIcons();
  for (size_t i = 0; i < m_roots.size(); ++i) {
    const std::string& root = m_roots[i];
    std::error_code ec;
    // A root that is missing or cannot be examined gets folder false: it is still shown, but
    // ExpandItem leaves it empty.
    ItemData data{root, fs::is_directory(root, ec), true, false};
    // The label is the last path part, "styles" for "/data/styles"; for "/" or a path ending in a
    // slash that part is empty and the whole path is shown.
    std::string name = fs::path(root).filename().string();
    if (name.empty()) name = root;
    HTREEITEM item = Insert(TVI_ROOT, name, data);
    m_rootItems.push_back(item);
    // Enumerated now so that the tree shows whether the root has anything inside.
    ExpandItem(item);
    if (m_expand[i] == 1) Expand(item, TVE_EXPAND);
  }
  if (!m_rootItems.empty()) SelectItem(m_rootItems.front());
}

// Lists a folder at most once: the flag is set before reading, so a folder that fails to open
// stays empty until Refresh rebuilds the tree or a rename clears the flag.
void CShellFolderTree::ExpandItem(HTREEITEM item) {
  auto it = m_items.find(item);
  if (it == m_items.end() || it->second.enumerated || !it->second.folder) return;
  it->second.enumerated = true;
  const std::string folder = it->second.path;
  std::vector<Entry> entries;
  std::error_code ec;
  for (fs::directory_iterator d(folder, ec), end; !ec && d != end; d.increment(ec)) {
    std::error_code kind;
    bool isFolder = d->is_directory(kind);
    std::string name = d->path().filename().string();
    if (!isFolder && !Shown(name)) continue;
    // The chooser lists folders only, whatever the filters say, and hides dot names; the ordinary
    // tree keeps dot folders.
    if (m_chooser && (!isFolder || name.empty() || name[0] == '.')) continue;
    entries.push_back({name, d->path().string(), isFolder});
  }
  std::sort(entries.begin(), entries.end(), Before);
  for (const Entry& e : entries) Insert(item, e.name, ItemData{e.path, e.folder, false, false});
  // The tree shows an expand button only for an item with children: each sub-folder
  // is looked into one level ahead.
  if (GetParentItem(item) == nullptr || IsRootItem(item)) {
    // The children have a parent and are not roots, so the calls made here do not recurse further
    // and the look ahead stays one level deep.
    for (HTREEITEM c = GetChildItem(item); c; c = GetNextSiblingItem(c)) ExpandItem(c);
  }
}

void CShellFolderTree::OnItemExpanding(NMHDR* nm, LRESULT* result) {
  auto* tv = reinterpret_cast<NMTREEVIEW*>(nm);
  // The children about to show get their own children, so their buttons are right.
  for (HTREEITEM c = GetChildItem(tv->itemNew.hItem); c; c = GetNextSiblingItem(c)) ExpandItem(c);
  *result = 0;
}

// The path may refer to a string inside m_items or m_roots, which a handler in the parent could
// clear by refilling the tree; callers must not use item data after this returns.
void CShellFolderTree::SendPath(const std::string& path, WPARAM kind) {
  if (CWnd* parent = GetParent()) {
    // A copy sized to the path: valid for the call, whatever its length.
    std::string copy = path;
    parent->SendMessage(WM_SHELLTREE_PATH, kind, reinterpret_cast<LPARAM>(copy.c_str()));
  }
}

void CShellFolderTree::EnableParentOk(bool on) {
  CWnd* parent = GetParent();
  if (CWnd* ok = parent != nullptr ? parent->GetDlgItem(IDOK) : nullptr) ok->EnableWindow(on ? TRUE : FALSE);
}

void CShellFolderTree::FillRoot(const char* rootLabel, const char* homeLabel, const char* fileSystemLabel) {
  EnableParentOk(false);
  ShowIcons();
  DeleteAllItems();
  m_items.clear();
  m_rootItems.clear();
  m_chooser = true;
  m_path.Empty();
  // Marked as enumerated and not a folder, so ExpandItem does not try to list its empty path and a
  // click on it turns OK off.
  HTREEITEM root = Insert(TVI_ROOT, rootLabel != nullptr ? rootLabel : "", ItemData{"", false, true, true});
  if (root == nullptr) return;
  m_rootItems.push_back(root);
  for (const Place& place : DesktopPlaces(homeLabel != nullptr ? homeLabel : "", fileSystemLabel != nullptr ? fileSystemLabel : "/")) {
    HTREEITEM item = Insert(root, place.label, ItemData{place.path, true, false, false});
    // Looked into one level ahead, so that only a place with sub-folders shows a button.
    if (item != nullptr) ExpandItem(item);
  }
  Expand(root, TVE_EXPAND);
  SelectItem(root);
}

void CShellFolderTree::OnClick(NMHDR*, LRESULT* result) {
  *result = 0;
  HTREEITEM item = GetSelectedItem();  // the tree selects the clicked item first
  const ItemData* data = DataOf(item);
  if (!data) return;
  if (m_chooser) {
    ExpandItem(item);
    for (HTREEITEM c = GetChildItem(item); c; c = GetNextSiblingItem(c)) ExpandItem(c);
    m_path.Empty();
    if (!data->folder) {
      EnableParentOk(false);
      return;
    }
    m_path = data->path.c_str();
    if (CWnd* parent = GetParent()) {
      const std::string copy = data->path;
      parent->SendMessage(WM_SHELLTREE_FOLDER, 0, reinterpret_cast<LPARAM>(copy.c_str()));
    }
    EnableParentOk(true);
    return;
  }
  ExpandItem(item);
  for (HTREEITEM c = GetChildItem(item); c; c = GetNextSiblingItem(c)) ExpandItem(c);
  if (data->root) {
    SendPath(data->path, kShellTreeFolder);
    return;
  }
  m_clickedPath = data->path.c_str();
  SendPath(data->path, data->folder ? kShellTreeFolder : kShellTreeFile);
}

// The roots and filters stay, but the handles in m_items and m_rootItems die with the tree's
// items, so all are emptied together before Fill. The first root keeps its expand mark for later
// fills too.
void CShellFolderTree::Refresh() {
  DeleteAllItems();
  m_items.clear();
  m_rootItems.clear();
  if (!m_expand.empty()) m_expand.front() = 1;
  Fill();
  if (!m_roots.empty()) SendPath(m_roots.front(), kShellTreeFolder);
}

void CShellFolderTree::Reset() {
  DeleteAllItems();
  m_items.clear();
  m_rootItems.clear();
  m_roots.clear();
  m_filters.clear();
  m_expand.clear();
}

int CShellFolderTree::GetItemPath(HTREEITEM item, CString& out) const {
  const ItemData* data = DataOf(item);
  if (!data) return 0;
  out = data->path.c_str();
  return out.GetLength();
}

BOOL CShellFolderTree::IsFileItem(HTREEITEM item) const {
  const ItemData* data = DataOf(item);
  return data && !data->folder && !data->root;
}

BOOL CShellFolderTree::IsRootItem(HTREEITEM item) const {
  const ItemData* data = DataOf(item);
  return data && data->root;
}

std::vector<HTREEITEM> CShellFolderTree::GetFileChildren(HTREEITEM item) {
  ExpandItem(item);
  std::vector<HTREEITEM> out;
  for (HTREEITEM c = GetChildItem(item); c; c = GetNextSiblingItem(c)) {
    if (IsFileItem(c)) out.push_back(c);
  }
  return out;
}

HTREEITEM CShellFolderTree::FindFileChild(HTREEITEM item, const char* path) {
  for (HTREEITEM child : GetFileChildren(item)) {
    const ItemData* data = DataOf(child);
    // An exact comparison of strings: a path spelled another way, by case or an extra slash, finds
    // nothing.
    if (path == nullptr || path[0] == 0 || data->path == path) return child;
  }
  return nullptr;
}

// In a chooser tree the root gets no commands, a place such as home only open, and a folder inside
// home all three. In an ordinary tree a second root gets open only.
std::vector<UINT> CShellFolderTree::MenuCommands(HTREEITEM item) const {
  const ItemData* data = DataOf(item);
  if (data == nullptr || (!m_rootItems.empty() && item == m_rootItems.front()) || (data->root && data->path.empty()))
    return {};
  // The owner set up the roots and the chooser's places: those are not for deleting
  // or renaming from here.
  const bool fixed = data->root || (m_chooser && IsRootItem(GetParentItem(item)));
  if (fixed) return {kShellTreeOpen};
  return {kShellTreeOpen, kShellTreeDelete, kShellTreeRename};
}

void CShellFolderTree::OnRButtonDown(UINT, CPoint point) {
  TVHITTESTINFO hit{};
  hit.pt = point;
  SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  if (hit.hItem == nullptr) return;
  SelectItem(hit.hItem);
  if (!(hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL))) return;
  const std::vector<UINT> commands = MenuCommands(hit.hItem);
  if (commands.empty()) return;
  HMENU menu = ::CreatePopupMenu();
  const std::pair<UINT, int> entries[] = {
      {kShellTreeOpen, kTextOpen}, {kShellTreeDelete, kTextDelete}, {kShellTreeRename, kTextRename}};
  for (const auto& [command, text] : entries) {
    const bool offered = std::find(commands.begin(), commands.end(), command) != commands.end();
    ::AppendMenu(menu, MF_STRING | (offered ? 0 : MF_GRAYED), command, AfxLoadText(text).GetString());
  }
  CPoint screen = point;
  ClientToScreen(&screen);
  // TPM_RETURNCMD makes the call give back the chosen command instead of sending WM_COMMAND; 0
  // means the menu was dismissed.
  const UINT chosen = static_cast<UINT>(
      ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, 0, m_hWnd, nullptr));
  ::DestroyMenu(menu);
  if (chosen != 0) RunMenuCommand(hit.hItem, chosen);
}

void CShellFolderTree::RunMenuCommand(HTREEITEM item, UINT command) {
  // Asked again because callers can come here without the menu: a command not offered for this
  // item does nothing.
  const std::vector<UINT> commands = MenuCommands(item);
  if (std::find(commands.begin(), commands.end(), command) == commands.end()) return;
  switch (command) {
    case kShellTreeOpen: OpenItem(item); break;
    case kShellTreeDelete: DeleteItemFile(item); break;
    // The new name is typed in the label; its end renames the file.
    case kShellTreeRename: SendMessage(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(item)); break;
    default: break;
  }
}

void CShellFolderTree::OpenItem(HTREEITEM item) {
  const ItemData* data = DataOf(item);
  if (data == nullptr) return;
  // Needed because OnClick takes the item from the selection, not from its arguments, which is
  // also why it can be given a null notification.
  SelectItem(item);
  if (data->folder) {
    ExpandItem(item);
    Expand(item, TVE_EXPAND);
  }
  LRESULT ignored = 0;
  OnClick(nullptr, &ignored);
}

// Walks the children through the tree's own links, so it has to run before DeleteItem takes them
// away. The tree itself is not changed.
void CShellFolderTree::Forget(HTREEITEM item) {
  for (HTREEITEM c = GetChildItem(item); c; c = GetNextSiblingItem(c)) Forget(c);
  m_items.erase(item);
}

BOOL CShellFolderTree::DeleteItemFile(HTREEITEM item) {
  const ItemData* data = DataOf(item);
  if (data == nullptr || data->path.empty()) return FALSE;
  const std::string path = data->path;
  CString question;
  question.Format(AfxLoadText(kTextDeleteQuestion), path.c_str());
  // No is the default button, so a stray Enter keeps the file.
  if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return FALSE;
  std::string why;
  if (!MoveToTrash(path.c_str(), nullptr, &why)) {
    CString message;
    message.Format(AfxLoadText(kTextDeleteFailed), path.c_str(), why.c_str());
    AfxMessageBox(message, MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  if (m_clickedPath == path.c_str()) m_clickedPath.Empty();
  if (m_path == path.c_str()) m_path.Empty();
  Forget(item);
  DeleteItem(item);
  return TRUE;
}

BOOL CShellFolderTree::RenameItemFile(HTREEITEM item, const char* name) {
  // The iterator stays good to the end: adding or erasing other entries of a std::map does not
  // touch it, so the new path can be stored after the children are gone.
  auto it = m_items.find(item);
  if (it == m_items.end() || it->second.path.empty() || name == nullptr) return FALSE;
  const std::string wanted = name;
  const fs::path from(it->second.path);
  // An unchanged name succeeds without touching the disk, so ending the edit with no change raises
  // no message about a taken name.
  if (wanted == from.filename().string()) return TRUE;
  if (wanted.empty() || wanted == "." || wanted == ".." || wanted.find('/') != std::string::npos) {
    CString message;
    message.Format(AfxLoadText(kTextBadName), name);
    AfxMessageBox(message, MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  // A taken name is looked for before the rename, as fs::rename can replace an existing file
  // without asking. symlink_status does not follow links, so a link with a missing target also
  // counts as taken; "Coat" to "coat" goes on where both are one file.
  const fs::path to = from.parent_path() / wanted;
  std::error_code ec;
  // A name that differs only in letter case is another file here, but may be the
  // same one on a folded file system: rename then finds no other file to hit.
  if (fs::exists(fs::symlink_status(to, ec)) && !fs::equivalent(from, to, ec)) {
    CString message;
    message.Format(AfxLoadText(kTextNameTaken), to.string().c_str());
    AfxMessageBox(message, MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  ec.clear();
  fs::rename(from, to, ec);
  if (ec) {
    CString message;
    message.Format(AfxLoadText(kTextRenameFailed), from.string().c_str(), ec.message().c_str());
    AfxMessageBox(message, MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  if (m_clickedPath == from.string().c_str()) m_clickedPath = to.string().c_str();
  if (m_path == from.string().c_str()) m_path = to.string().c_str();
  // What lay inside a folder has new paths: read again when next opened.
  const bool wasOpen = (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
  for (HTREEITEM c = GetChildItem(item); c;) {
    HTREEITEM next = GetNextSiblingItem(c);
    Forget(c);
    DeleteItem(c);
    c = next;
  }
  it->second.path = to.string();
  it->second.enumerated = false;
  ExpandItem(item);
  if (wasOpen) Expand(item, TVE_EXPAND);
  // The label is set here too, since the rename may have been called without a label edit. A
  // renamed item keeps its place in the order until the tree is rebuilt.
  TVITEM text{};
  text.mask = TVIF_TEXT;
  text.hItem = item;
  std::string label = wanted;
  text.pszText = label.data();
  SendMessage(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&text));
  return TRUE;
}

void CShellFolderTree::OnEndLabelEdit(NMHDR* nm, LRESULT* result) {
  auto* info = reinterpret_cast<NMTVDISPINFO*>(nm);
  *result = 0;
  // Null text means the edit was cancelled. Otherwise a result of 1 lets the tree take the typed
  // label and 0 keeps the old one, so after a failed rename the label still matches the disk.
  if (info->item.pszText == nullptr) return;
  *result = RenameItemFile(info->item.hItem, info->item.pszText) ? 1 : 0;
}
