// The folder tree over the file system: filling, enumerating on demand, clicks.
#include "studio/ShellFolderTree.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/sys/Places.h"

namespace fs = std::filesystem;

namespace {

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
END_MESSAGE_MAP()

void CShellFolderTree::AddRoot(const char* path, uint8_t expand) {
  m_roots.emplace_back(path ? path : "");
  m_expand.push_back(expand);
}

void CShellFolderTree::AddFilter(const char* extension) { m_filters.push_back(Lower(extension ? extension : "")); }

bool CShellFolderTree::Shown(const std::string& name) const {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = Lower(name.substr(dot));
  return std::find(m_filters.begin(), m_filters.end(), ext) != m_filters.end();
}

HTREEITEM CShellFolderTree::Insert(HTREEITEM parent, const std::string& name, const ItemData& data) {
  HTREEITEM item = InsertItem(name.c_str(), parent, TVI_LAST);
  if (item) m_items[item] = data;
  return item;
}

const CShellFolderTree::ItemData* CShellFolderTree::DataOf(HTREEITEM item) const {
  auto it = m_items.find(item);
  return it == m_items.end() ? nullptr : &it->second;
}

void CShellFolderTree::Fill() {
  for (size_t i = 0; i < m_roots.size(); ++i) {
    const std::string& root = m_roots[i];
    std::error_code ec;
    ItemData data{root, fs::is_directory(root, ec), true, false};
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
    if (m_chooser && (!isFolder || name.empty() || name[0] == '.')) continue;
    entries.push_back({name, d->path().string(), isFolder});
  }
  std::sort(entries.begin(), entries.end(), Before);
  for (const Entry& e : entries) Insert(item, e.name, ItemData{e.path, e.folder, false, false});
  // The tree shows an expand button only for an item with children: each sub-folder
  // is looked into one level ahead.
  if (GetParentItem(item) == nullptr || IsRootItem(item)) {
    for (HTREEITEM c = GetChildItem(item); c; c = GetNextSiblingItem(c)) ExpandItem(c);
  }
}

void CShellFolderTree::OnItemExpanding(NMHDR* nm, LRESULT* result) {
  auto* tv = reinterpret_cast<NMTREEVIEW*>(nm);
  // The children about to show get their own children, so their buttons are right.
  for (HTREEITEM c = GetChildItem(tv->itemNew.hItem); c; c = GetNextSiblingItem(c)) ExpandItem(c);
  *result = 0;
}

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
  DeleteAllItems();
  m_items.clear();
  m_rootItems.clear();
  m_chooser = true;
  m_path.Empty();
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
    if (path == nullptr || path[0] == 0 || data->path == path) return child;
  }
  return nullptr;
}
