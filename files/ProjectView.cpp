/*
 * Shows the ProtoType folder, the listed projects and the DXF folder as one tree, and runs the
 * commands that change them. RebuildTree reads the list from the ini file and fills each branch
 * from disk; after that GetItemPath turns an item back into a path by joining labels up to its top
 * folder, so labels have to match the names on disk. Selection, rename, delete and menu handlers
 * all go through that path. Changes go to disk first, and the tree, the project list and the index
 * follow once the disk operation has succeeded. Dialogs and file opening come in through function
 * pointers that must be set before the commands needing them can work.
 */
#include "files/ProjectView.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "files/ExplorFrame.h"
#include "studio/Trash.h"
#include "studio/TreeIcons.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ResourceText.h"
#include "platform/ui/Window.h"
#include "shell/InfoDB.h"

namespace fs = std::filesystem;

namespace {

// Shared by every view in the program. A member left null makes its command show the "not
// connected" message and return before it touches anything.
ProjectDialogPorts g_ports;
ProjectFileOpener g_opener = nullptr;

// Texts of the tree.
constexpr int kTextRoot = 81300;
constexpr int kTextProtoType = 81301;
constexpr int kTextEmptyName = 81302;
constexpr int kTextDeleteProject = 81314;
constexpr int kTextNewFolder = 81305;
constexpr int kTextDeleteQuestion = 81306;
constexpr int kTextNameUsed = 80055;
constexpr int kTextUnknownType = 80019;
constexpr int kTextNotConnected = 32700;
constexpr int kTextRenameFailed = 32701;
constexpr int kTextNewFolderFailed = 32702;
constexpr int kTextTrashFailed = 32703;

constexpr const char* kSection = "Project";

bool EndsWithNoCase(const CString& text, const char* tail) {
  const int n = static_cast<int>(std::strlen(tail));
  return text.GetLength() >= n && text.Right(n).CompareNoCase(tail) == 0;
}

// The image of a file the tree shows, or -1 for a file it leaves out.
int FileImage(const char* name) {
  // The last dot decides, so "a.b.PAC" is tested as ".PAC" and matches without regard to case. A
  // name with no dot is left out of the tree.
  const char* dot = std::strrchr(name, '.');
  if (dot == nullptr) return -1;
  const CString ext(dot);
  if (ext.CompareNoCase(".pac") == 0) return CProjectView::kImagePac;
  if (ext.CompareNoCase(".pxm") == 0) return CProjectView::kImagePxm;
  if (ext.CompareNoCase(".dxf") == 0 || ext.CompareNoCase(".aam") == 0 || ext.CompareNoCase(".plt") == 0)
    return CProjectView::kImageExchange;
  return -1;
}

bool PathExists(const char* path) { return FileExists(path) || FolderExists(path); }

CString Joined(const CString& folder, const CString& name) {
  if (folder.IsEmpty()) return name;
  return folder + "/" + name;
}

void NotConnected() { AfxMessageBox(AfxLoadText(kTextNotConnected), MB_OK); }

}  // namespace

void SetProjectDialogPorts(const ProjectDialogPorts& ports) { g_ports = ports; }
const ProjectDialogPorts& GetProjectDialogPorts() { return g_ports; }
void SetProjectFileOpener(ProjectFileOpener opener) { g_opener = opener; }

CString ProjectListFile() {
  char path[kPathBufferSize];
  BuildFilePath("Attribute", g_folders.Path(CDataFolders::kProgram), ".ini", path);
  return path;
}

// A missing, negative or non-numeric Count reads as an empty list. Keys are numbered from 1, and a
// missing DataN still adds an empty string, so the result has Count entries and callers have to
// skip the empty ones.
std::vector<CString> ReadProjectList(const char* iniPath) {
  std::vector<CString> out;
  char text[260];
  GetPrivateProfileString(kSection, "Count", "0", text, sizeof text, iniPath);
  const int count = std::max(0, std::atoi(text));
  for (int i = 1; i <= count; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "Data%d", i);
    GetPrivateProfileString(kSection, key, "", text, sizeof text, iniPath);
    CString path(text);
    // Separators are unified before trailing ones are cut, so "\data\Shirt\" becomes
    // "/data/Shirt". The length test in the loop keeps a lone "/" from shrinking to nothing.
    path.Replace("\\", "/");
    while (path.GetLength() > 1 && path.Right(1) == "/") path = path.Left(path.GetLength() - 1);
    out.push_back(path);
  }
  return out;
}

// Keys above the new count are not erased. Going from three entries to two leaves Data3 in the
// file, but Count=2 stops ReadProjectList before it, and the next AppendProject overwrites it.
void WriteProjectList(const char* iniPath, const std::vector<CString>& paths) {
  char text[32];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(paths.size()));
  WritePrivateProfileString(kSection, "Count", text, iniPath);
  for (size_t i = 0; i < paths.size(); ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "Data%d", static_cast<int>(i + 1));
    WritePrivateProfileString(kSection, key, paths[i], iniPath);
  }
}

// Adds one entry without reading the others: with Count=2 it writes Count=3 and Data3. The same
// text serves as the count and as the key's number, so the two cannot differ.
void AppendProject(const char* iniPath, const char* path) {
  char text[32];
  GetPrivateProfileString(kSection, "Count", "0", text, sizeof text, iniPath);
  const int count = std::max(0, std::atoi(text)) + 1;
  std::snprintf(text, sizeof text, "%d", count);
  WritePrivateProfileString(kSection, "Count", text, iniPath);
  char key[48];
  std::snprintf(key, sizeof key, "Data%s", text);
  WritePrivateProfileString(kSection, key, path, iniPath);
}

CString LastComponent(const char* path) {
  const char* slash = std::strrchr(path, '/');
  const char* back = std::strrchr(path, '\\');
  // Takes whichever separator comes later, so "a/b\c" gives "c". A path that ends in a separator
  // gives an empty string.
  if (back != nullptr && (slash == nullptr || back > slash)) slash = back;
  return slash != nullptr ? CString(slash + 1) : CString(path);
}

// Menu entries and the shortcuts in PreTranslateMessage both arrive as WM_COMMAND with these ids,
// so an id changed here must also change there and in BuildContextMenu.
IMPLEMENT_DYNCREATE(CProjectView, CTreeViewEx)
BEGIN_MESSAGE_MAP(CProjectView, CTreeViewEx)
  ON_NOTIFY_REFLECT(TVN_BEGINLABELEDIT, OnBeginLabelEdit)
  ON_NOTIFY_REFLECT(TVN_ENDLABELEDIT, OnEndLabelEdit)
  ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClk)
  ON_WM_RBUTTONDOWN()
  ON_WM_KEYDOWN()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TREE_SELECTITEM, OnSelectItem)
  ON_COMMAND(16066, OnRename)
  ON_COMMAND(14081, OnNewProject)
  ON_COMMAND(16052, OnReferenceProject)
  ON_COMMAND(16067, OnDeleteProject)
  ON_COMMAND(16012, OnNewFolder)
  ON_COMMAND(20001, OnNewFolder)
  ON_COMMAND(16010, OnDelete)
  ON_COMMAND(32841, OnRefresh)
  ON_COMMAND(32838, OnProperties)
  ON_COMMAND(178, OnSearch)
  ON_COMMAND(16062, OnBackup)
  ON_COMMAND(16063, OnRestore)
  ON_COMMAND(32843, OnCompressMail)
  ON_COMMAND(13066, OnCopy)
  ON_COMMAND(16065, OnCut)
  ON_COMMAND(32771, OnPaste)
  ON_COMMAND(13063, OnImportPatterns)
  ON_COMMAND(16068, OnImportDxf)
  ON_COMMAND(16017, OnImportFolders)
  ON_COMMAND(16064, OnExport)
  ON_NOTIFY_REFLECT(TVN_BEGINDRAG, OnBeginDrag)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_COMMAND(13067, OnNothing)
  ON_COMMAND(13068, OnNothing)
  ON_COMMAND(13069, OnNothing)
  ON_COMMAND(13070, OnNothing)
  ON_COMMAND(16069, OnNothing)
END_MESSAGE_MAP()

CProjectView::~CProjectView() {
  // The picture may be null, which delete accepts. The drag window is destroyed only while it
  // still has a window handle.
  delete m_dragImage;
  if (m_dragWindow && m_dragWindow->m_hWnd != nullptr) m_dragWindow->DestroyWindow();
}

void CProjectView::OnInitialUpdate() {
  CTreeViewEx::OnInitialUpdate();
  MakeModuleFont(m_font, -12);
  if (m_font.GetSafeHandle() != nullptr) SetFont(&m_font);
  // TVS_EDITLABELS is what lets TVM_EDITLABEL, sent by OnRename, start an edit.
  ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS);
  // The guard keeps a second initial update from adding the icons again behind the first set.
  if (!m_imageList.IsCreated()) {
    m_imageList.Create(16, 16, ILC_MASK | ILC_COLOR24, 9, 9);
    // The order of these calls gives each icon its index, which has to agree with the kImage
    // constants: the root is 0, .pac is 5 and exchange files are 7. A new icon belongs at the end,
    // or the constants must move with it.
    AddTreeIcon(m_imageList, kTreeRootIcon, RGB(60, 90, 160), RGB(150, 200, 240));    // root
    AddTreeIcon(m_imageList, kTreeFolderIcon, RGB(150, 110, 20), RGB(230, 180, 60));  // top folders
    AddTreeIcon(m_imageList, kTreeFolderIcon, RGB(170, 140, 40), RGB(250, 220, 110)); // folder
    AddTreeIcon(m_imageList, kTreeFolderIcon, RGB(170, 140, 40), RGB(255, 245, 190)); // folder, selected
    AddTreeIcon(m_imageList, kTreeFolderIcon, RGB(120, 120, 120), RGB(200, 200, 200));
    AddTreeIcon(m_imageList, kTreePageIcon, RGB(40, 80, 200), RGB(120, 160, 230));    // .pac
    AddTreeIcon(m_imageList, kTreePageIcon, RGB(30, 140, 60), RGB(120, 200, 130));    // .pxm
    AddTreeIcon(m_imageList, kTreePageIcon, RGB(210, 110, 20), RGB(240, 180, 110));   // exchange files
    AddTreeIcon(m_imageList, kTreePageIcon, RGB(120, 120, 120), RGB(200, 200, 200));
  }
  SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(&m_imageList));
  RebuildTree();
  GetTreeCtrl().Expand(m_rootItem, TVE_EXPAND);
}

void CProjectView::OnDestroy() {
  // Before RebuildTree has run, the path lists are empty, and writing them would wipe the stored
  // projects.
  if (m_listRead) WriteProjectListWhole();
  // The image list is a member of this view, so the control lets go of it before the view is gone.
  SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
  CTreeViewEx::OnDestroy();
}

// Projects whose folder is away are written after those shown. A list of A, B and C with B
// unmounted is saved as A, C, B, so B survives but moves to the end.
void CProjectView::WriteProjectListWhole() const {
  std::vector<CString> all = m_projectPaths;
  all.insert(all.end(), m_unavailablePaths.begin(), m_unavailablePaths.end());
  WriteProjectList(ProjectListFile(), all);
}

namespace {

HTREEITEM Insert(CTreeCtrl& tree, const char* text, int image, int selected, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCT ins{};
  ins.hParent = parent;
  ins.hInsertAfter = after;
  ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  ins.item.pszText = const_cast<char*>(text);
  ins.item.iImage = image;
  ins.item.iSelectedImage = selected;
  return reinterpret_cast<HTREEITEM>(tree.SendMessage(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&ins)));
}

}  // namespace

void CProjectView::RebuildTree() {
  CMultiSelTreeCtrl& tree = GetTreeCtrl();
  tree.DeleteAllItems();
  m_projectPaths.clear();
  m_projectItems.clear();
  m_unavailablePaths.clear();
  // These handles died with DeleteAllItems. The remembered paths stay, so a copy or cut made
  // before a rebuild is still known by path.
  m_rememberedItems.clear();
  m_rootItem = Insert(tree, AfxLoadText(kTextRoot), kImageRoot, kImageRoot, TVI_ROOT, TVI_LAST);
  m_protoTypeItem = Insert(tree, AfxLoadText(kTextProtoType), kImageTop, kImageTop, m_rootItem, TVI_LAST);
  m_dxfItem = Insert(tree, "DXF", kImageTop, kImageTop, m_rootItem, TVI_LAST);
  FillFolder(m_protoTypeItem, g_folders.Path(CDataFolders::kProtoType));
  // The DXF item already exists, so each project is inserted behind the previous one, starting
  // after ProtoType. This keeps the list's order and leaves DXF last.
  HTREEITEM after = m_protoTypeItem;
  std::vector<CString> listed = ReadProjectList(ProjectListFile());
  // A program folder whose tree was never kept lists its own Data folder (the sample
  // patterns); once the list is written, what the user removed stays removed.
  char kept[16] = {};
  // The empty default tells a Count that was never written from a Count of 0. An emptied list is
  // saved as "0", so the Data folder does not come back.
  GetPrivateProfileString(kSection, "Count", "", kept, sizeof kept, ProjectListFile());
  if (kept[0] == '\0' && listed.empty() && FolderExists(g_folders.Path(CDataFolders::kData)))
    listed.emplace_back(g_folders.Path(CDataFolders::kData));
  for (const CString& path : listed) {
    if (path.IsEmpty()) continue;
    if (!PathExists(path)) {
      // A folder that is away (an unmounted disk) stays listed.
      m_unavailablePaths.push_back(path);
      continue;
    }
    HTREEITEM item = Insert(tree, LastComponent(path), kImageTop, kImageTop, m_rootItem, after);
    after = item;
    // The path and the item sit at the same index in two vectors. ProjectIndexOf finds the index
    // in one and callers use it in the other, so both must grow and shrink together.
    m_projectPaths.push_back(path);
    m_projectItems.push_back(item);
    FillFolder(item, path);
  }
  FillFolder(m_dxfItem, g_folders.Path(CDataFolders::kDxf));
  m_listRead = true;
}

// Reads the whole folder before inserting anything, so its directory handle is closed before the
// recursion into subfolders starts. A folder that cannot be opened adds no items, and an error
// midway keeps the entries read so far.
void CProjectView::FillFolder(HTREEITEM parent, const char* folder) {
  CMultiSelTreeCtrl& tree = GetTreeCtrl();
  std::error_code ec;
  std::vector<std::pair<std::string, bool>> entries;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    // If the kind cannot be determined, is_directory returns false and the entry is treated as a
    // file, which appears only when its extension is known.
    entries.push_back({it->path().filename().string(), it->is_directory(kind)});
  }
  for (const auto& [name, isFolder] : entries) {
    HTREEITEM item = nullptr;
    if (isFolder) {
      item = Insert(tree, name.c_str(), kImageFolder, kImageFolderOpen, parent, TVI_LAST);
    } else {
      const int image = FileImage(name.c_str());
      if (image < 0) continue;
      item = Insert(tree, name.c_str(), image, image, parent, TVI_LAST);
    }
    if (item == nullptr) continue;
    tree.SetItemData(item, reinterpret_cast<std::uintptr_t>(item));
    SortChildrenByName(parent);
    if (isFolder) FillFolder(item, (std::string(folder) + "/" + name).c_str());
  }
}

bool CProjectView::IsTopFolder(HTREEITEM item) const {
  return item != nullptr && (item == m_protoTypeItem || item == m_dxfItem || ProjectIndexOf(item) >= 0);
}

// Returns -1 for anything that is not a project, including the root, ProtoType and DXF. Several
// callers use that as their test for a project.
int CProjectView::ProjectIndexOf(HTREEITEM item) const {
  for (size_t i = 0; i < m_projectItems.size(); ++i)
    if (m_projectItems[i] == item) return static_cast<int>(i);
  return -1;
}

// Climbs from the item and puts each label in front of the suffix until it meets a top folder. For
// a.pac in folder Front of project /data/Shirt the suffix grows from "/a.pac" to "/Front/a.pac",
// and the result is "/data/Shirt/Front/a.pac" with kInside. A top folder itself returns its stored
// path with kTopFolder. The root returns an empty path with kRoot, so callers must test for empty
// before using the result on disk.
CString CProjectView::GetItemPath(HTREEITEM item, ItemKind* kind, CString* topFolder) const {
  const CMultiSelTreeCtrl& tree = GetTreeCtrl();
  CString suffix;
  ItemKind k = kTopFolder;
  for (HTREEITEM at = item; at != nullptr; at = tree.GetParentItem(at)) {
    CString top;
    if (at == m_protoTypeItem) top = g_folders.Path(CDataFolders::kProtoType);
    else if (at == m_dxfItem) top = g_folders.Path(CDataFolders::kDxf);
    else if (int p = ProjectIndexOf(at); p >= 0) top = m_projectPaths[static_cast<size_t>(p)];
    // The item tests are repeated so that a top folder whose stored path is empty still ends the
    // climb, instead of adding its own label to the suffix.
    if (!top.IsEmpty() || at == m_protoTypeItem || at == m_dxfItem || ProjectIndexOf(at) >= 0) {
      if (kind != nullptr) *kind = k;
      if (topFolder != nullptr) *topFolder = top;
      return top + suffix;
    }
    suffix = "/" + tree.GetItemText(at) + suffix;
    k = kInside;
  }
  if (kind != nullptr) *kind = item == m_rootItem ? kRoot : kInside;
  if (topFolder != nullptr) topFolder->Empty();
  return CString();
}

void CProjectView::DeleteChildItems(HTREEITEM item) {
  CMultiSelTreeCtrl& tree = GetTreeCtrl();
  for (HTREEITEM child = tree.GetChildItem(item); child != nullptr;) {
    // The next sibling is fetched first, because the child's handle is no longer valid after
    // DeleteItem.
    HTREEITEM next = tree.GetNextSiblingItem(child);
    tree.DeleteItem(child);
    child = next;
  }
}

// Not for the root: its children are the top folders, which FillFolder cannot restore. RebuildTree
// does that.
void CProjectView::RereadItem(HTREEITEM item) {
  if (item == nullptr) return;
  DeleteChildItems(item);
  FillFolder(item, GetItemPath(item));
  GetTreeCtrl().Expand(item, TVE_EXPAND);
}

// Climbs exactly four parents, so it depends on how deeply the view is nested in the module's
// windows. With fewer ancestors nothing is sent. SendMessage returns only after the receiver has
// handled the message, so the path has to live just for the call.
void CProjectView::SendToModuleFrame(UINT message, WPARAM wp, const char* path) {
  HWND at = m_hWnd;
  for (int i = 0; i < 4 && at != nullptr; ++i) at = ::GetParent(at);
  if (at != nullptr) ::SendMessage(at, message, wp, reinterpret_cast<LPARAM>(path));
}

LRESULT CProjectView::OnSelectItem(WPARAM, LPARAM lp) {
  auto item = reinterpret_cast<HTREEITEM>(lp);
  if (item == nullptr || item == m_rootItem || IsTopFolder(item)) return 0;
  ItemKind kind = kInside;
  CString top;
  const CString path = GetItemPath(item, &kind, &top);
  if (path.IsEmpty()) return 0;
  // The path is not empty, so one of the ancestors is a top folder and this climb ends on it. The
  // branch code goes only with the file message; a path that is neither folder nor file sends
  // nothing.
  HTREEITEM branch = item;
  while (branch != nullptr && !IsTopFolder(branch)) branch = GetTreeCtrl().GetParentItem(branch);
  const WPARAM code = branch == m_protoTypeItem ? kBranchProtoType : branch == m_dxfItem ? kBranchDxf : kBranchProject;
  if (FolderExists(path)) SendToModuleFrame(WM_FILES_SHOWFOLDER, 0, path);
  else if (FileExists(path)) SendToModuleFrame(WM_FILES_SHOWFILE, code, path);
  return 0;
}

// A result of 1 tells the control to skip its own double click handling. It is set whenever there
// is a selected item, even when no file was opened.
void CProjectView::OnDblClk(NMHDR*, LRESULT* result) {
  HTREEITEM caret = GetTreeCtrl().GetSelectedItem();
  if (caret == nullptr) {
    *result = 0;
    return;
  }
  const CString path = GetItemPath(caret);
  if (!path.IsEmpty() && FileExists(path) && g_opener != nullptr) g_opener(path);
  *result = 1;
}

// A result of 1 refuses the edit. The root is always refused, and items inside a top folder are
// always allowed.
void CProjectView::OnBeginLabelEdit(NMHDR* nm, LRESULT* result) {
  auto* info = reinterpret_cast<NMTVDISPINFO*>(nm);
  HTREEITEM item = info->item.hItem;
  if (item == nullptr || item == m_rootItem) {
    *result = 1;
    return;
  }
  if (!IsTopFolder(item)) {
    *result = 0;
    return;
  }
  // Top folders are compared by path, not by item. ProtoType or DXF therefore becomes editable
  // when the same folder is also listed as a project.
  const CString path = GetItemPath(item);
  *result = 1;
  for (const CString& project : m_projectPaths)
    if (project.CompareNoCase(path) == 0) *result = 0;
}

// The result starts at 0, which makes the control drop the new label, so each early return leaves
// the old name standing. The text is null when the user cancels the edit.
void CProjectView::OnEndLabelEdit(NMHDR* nm, LRESULT* result) {
  auto* info = reinterpret_cast<NMTVDISPINFO*>(nm);
  *result = 0;
  HTREEITEM item = info->item.hItem;
  if (item == nullptr || info->item.pszText == nullptr) return;
  const CString text(info->item.pszText);
  if (text.IsEmpty()) {
    AfxMessageBox(AfxLoadText(kTextEmptyName), MB_OK);
    return;
  }
  // A name never names another folder: no separators, no "." or "..".
  if (text.Find('/') >= 0 || text.Find('\\') >= 0 || text == "." || text == "..") {
    AfxMessageBox(AfxLoadText(kTextNameUsed), MB_OK | MB_ICONSTOP);
    return;
  }
  CMultiSelTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM parent = tree.GetParentItem(item);
  for (HTREEITEM sibling = parent != nullptr ? tree.GetChildItem(parent) : tree.GetRootItem(); sibling != nullptr;
       sibling = tree.GetNextSiblingItem(sibling)) {
    // The item itself is passed over, so changing only the case of a name is not taken for a
    // clash.
    if (sibling != item && tree.GetItemText(sibling).CompareNoCase(text) == 0) {
      AfxMessageBox(AfxLoadText(kTextNameUsed), MB_OK | MB_ICONSTOP);
      return;
    }
  }
  const CString oldPath = GetItemPath(item);
  if (oldPath.IsEmpty()) return;
  // Keeps everything up to and including the last separator. In "/data/Shirt/a.pac" the cut is 11,
  // Left(12) gives "/data/Shirt/", and the new name is added to it. Without a separator the cut is
  // -1 and the new name stands alone.
  const int cut = std::max(oldPath.ReverseFind('/'), oldPath.ReverseFind('\\'));
  const CString newPath = oldPath.Left(cut + 1) + text;
  // The disk first: the label, the project list and the index follow only a rename
  // that happened.
  std::error_code ec;
  // On a disk that ignores case, "A.pac" already exists when "a.pac" is renamed to it, because
  // both are the same file. The existence test is skipped for that case.
  const bool sameFile = newPath.CompareNoCase(oldPath) == 0;
  if (!sameFile && PathExists(newPath)) ec = std::make_error_code(std::errc::file_exists);
  else fs::rename(static_cast<const char*>(oldPath), static_cast<const char*>(newPath), ec);
  if (ec) {
    CString message;
    message.Format(AfxLoadText(kTextRenameFailed), static_cast<const char*>(oldPath));
    AfxMessageBox(message, MB_OK | MB_ICONSTOP);
    return;
  }
  // Matches only when a project's own folder was renamed. Its item handle stays valid, so the item
  // vector needs no change.
  for (CString& project : m_projectPaths) {
    if (project.CompareNoCase(oldPath) == 0) {
      project = newPath;
      WriteProjectListWhole();
      break;
    }
  }
  CInfoDB index;
  index.RelocatePath(oldPath, newPath);  // false too when the index holds none of it
  *result = 1;
}

void CProjectView::OnRename() {
  if (HTREEITEM caret = GetTreeCtrl().GetSelectedItem())
    SendMessage(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(caret));
}

// The numbers are positions of sub-menus in the menu resource, so they must follow its order. An
// inside item that is no folder on disk gets the file menu.
int CProjectView::ContextMenuIndex(HTREEITEM item) const {
  if (item == m_rootItem) return 0;
  if (item == m_protoTypeItem) return 1;
  if (item == m_dxfItem) return 5;
  if (ProjectIndexOf(item) >= 0) return 4;
  return FolderExists(GetItemPath(item)) ? 2 : 3;
}

// The returned handle is part of `menu`, so the caller has to keep that object alive while the
// popup is in use.
HMENU CProjectView::BuildContextMenu(HTREEITEM item, CMenu& menu) const {
  if (!menu.LoadMenu(kMenuResource)) return nullptr;
  const int index = ContextMenuIndex(item);
  CMenu* sub = menu.GetSubMenu(index);
  if (sub == nullptr) return nullptr;
  if (index == 2) {
    CString top;
    GetItemPath(item, nullptr, &top);
    static const char kImport[] = "&Import";
    static const char kExport[] = "&Export";
    UINT import = 0;
    // The top folder chooses which import command goes in: patterns for ProtoType, DXF for the DXF
    // folder, folders for a project.
    if (top.CompareNoCase(g_folders.Path(CDataFolders::kProtoType)) == 0) import = 13063;
    else if (top.CompareNoCase(g_folders.Path(CDataFolders::kDxf)) == 0) import = 16068;
    else import = 16017;
    // Both entries go in directly before command 16066, so the order becomes Import, Export,
    // Rename.
    sub->InsertMenu(16066, MF_BYCOMMAND | MF_STRING, import, kImport);
    sub->InsertMenu(16066, MF_BYCOMMAND | MF_STRING, 16064, kExport);
  }
  return sub->GetSafeHmenu();
}

void CProjectView::OnRButtonDown(UINT, CPoint) {
  Default();
  CPoint cursor;
  ::GetCursorPos(&cursor);
  CPoint client = cursor;
  ScreenToClient(&client);
  CMultiSelTreeCtrl& tree = GetTreeCtrl();
  UINT flags = 0;
  HTREEITEM item = tree.HitTest(client, &flags);
  if (item == nullptr) return;
  // With two or more items selected the selection is kept, so the chosen command can act on all of
  // them. Otherwise the item under the pointer becomes the selected one.
  if (tree.GetSelectedCount() < 2) tree.CTreeCtrl::SelectItem(item);
  CMenu menu;
  HMENU popup = BuildContextMenu(item, menu);
  if (popup == nullptr) return;
  CMenu::FromHandle(popup)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
}

BOOL CProjectView::PreTranslateMessage(MSG* msg) {
  // The high bit of GetKeyState is set while the key is held down. Returning TRUE keeps the
  // keystroke from being dispatched any further.
  if (msg->message == WM_KEYDOWN && (GetKeyState(VK_CONTROL) & 0x8000) != 0) {
    UINT command = 0;
    if (msg->wParam == 'C') command = 13066;
    else if (msg->wParam == 'V') command = 32771;
    else if (msg->wParam == 'X') command = 16065;
    if (command != 0) {
      SendMessage(WM_COMMAND, command, 0);
      return TRUE;
    }
  }
  return CTreeViewEx::PreTranslateMessage(msg);
}

void CProjectView::OnKeyDown(UINT key, UINT, UINT) {
  if (key == VK_DELETE) {
    // A project has its own question, which also asks about the files on disk. Any other item goes
    // to OnDelete, which works on the whole selection.
    if (ProjectIndexOf(GetTreeCtrl().GetSelectedItem()) >= 0) {
      OnDeleteProject();
      return;
    }
    OnDelete();
  }
  Default();
}

// ---- project and folder commands

void CProjectView::AddProject(const char* path) {
  // The file is changed first because RebuildTree reads the list back from it. Without the
  // rebuild, the next WriteProjectListWhole would save the old list in memory over the new entry.
  AppendProject(ProjectListFile(), path);
  RebuildTree();
  GetTreeCtrl().Expand(m_rootItem, TVE_EXPAND);
}

void CProjectView::OnNewProject() {
  if (g_ports.newProject == nullptr) return NotConnected();
  CString path;
  if (g_ports.newProject(this, &path) && !path.IsEmpty()) AddProject(path);
}

void CProjectView::OnReferenceProject() {
  if (g_ports.chooseProjectFolder == nullptr) return NotConnected();
  CString path;
  if (g_ports.chooseProjectFolder(this, &path) && !path.IsEmpty()) AddProject(path);
}

void CProjectView::OnDeleteProject() {
  CMultiSelTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM caret = tree.GetSelectedItem();
  const int index = ProjectIndexOf(caret);
  if (index < 0) return;
  if (g_ports.confirmDeleteProject == nullptr) return NotConnected();
  // A copy, because the vector entry is erased further down while the path is still needed.
  const CString path = m_projectPaths[static_cast<size_t>(index)];
  CString name = LastComponent(path);
  // Cuts the extension for the question only: "Shirt.v2" is shown as "Shirt". A dot in first place
  // is left alone, so ".work" does not become empty.
  if (int dot = name.ReverseFind('.'); dot > 0) name = name.Left(dot);
  CString question;
  question.Format("%s %s ?", static_cast<const char*>(AfxLoadText(kTextDeleteProject)), static_cast<const char*>(name));
  bool deleteFiles = false;
  if (!g_ports.confirmDeleteProject(this, question, &deleteFiles)) return;
  // If the folder cannot be moved to the trash, the project stays in the list, the tree and the
  // index.
  if (deleteFiles && !MoveToTrash(path)) {
    CString message;
    message.Format(AfxLoadText(kTextTrashFailed), static_cast<const char*>(path));
    AfxMessageBox(message, MB_OK | MB_ICONSTOP);
    return;
  }
  // The index records go even when the user keeps the files on disk.
  RemoveIndexEntries(path);
  m_projectPaths.erase(m_projectPaths.begin() + index);
  m_projectItems.erase(m_projectItems.begin() + index);
  WriteProjectListWhole();
  tree.DeleteItem(caret);
}

void CProjectView::OnNewFolder() {
  HTREEITEM caret = GetTreeCtrl().GetSelectedItem();
  if (caret == nullptr || caret == m_rootItem) return;
  const CString path = GetItemPath(caret);
  if (!FolderExists(path)) return;
  const CString name = AfxLoadText(kTextNewFolder);
  CString target = Joined(path, name);
  // create_directory returns false for a folder that already exists, and the next name is tried.
  // If the name "New" is taken, "New (2)" follows, then "New (3)".
  for (int n = 2;; ++n) {
    std::error_code ec;
    if (fs::create_directory(static_cast<const char*>(target), ec) && !ec) break;
    if (!PathExists(target)) {
      // Not an existing name: numbering on would never end.
      CString message;
      message.Format(AfxLoadText(kTextNewFolderFailed), static_cast<const char*>(target));
      AfxMessageBox(message, MB_OK | MB_ICONSTOP);
      return;
    }
    target.Format("%s/%s (%d)", static_cast<const char*>(path), static_cast<const char*>(name), n);
  }
  RereadItem(caret);
}

void CProjectView::OnDelete() {
  if (AfxMessageBox(AfxLoadText(kTextDeleteQuestion), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  CMultiSelTreeCtrl& tree = GetTreeCtrl();
  std::vector<HTREEITEM> selected;
  tree.GetSelectedList(selected);
  // All paths are worked out before the first deletion, since GetItemPath needs the parent items,
  // which may be deleted along the way. The root and the top folders are passed over here.
  std::vector<CString> paths;
  std::vector<HTREEITEM> items;
  for (HTREEITEM item : selected) {
    ItemKind kind = kRoot;
    const CString path = GetItemPath(item, &kind);
    if (kind != kInside || path.IsEmpty()) continue;
    items.push_back(item);
    paths.push_back(path);
  }
  for (size_t i = 0; i < items.size(); ++i) {
    // An item below one deleted before it went with it.
    bool gone = false;
    for (size_t j = 0; j < i && !gone; ++j) {
      const CString& above = paths[j];
      // The added "/" keeps neighbours apart: "/d/A" covers "/d/A/x.pac" but not "/d/AB". If the
      // inner item comes first in the selection, it is deleted first and the outer one after it.
      gone = paths[i].GetLength() > above.GetLength() && paths[i].Left(above.GetLength() + 1).CompareNoCase(above + "/") == 0;
    }
    if (gone) continue;
    if (!MoveToTrash(paths[i])) {
      // What stayed on disk keeps its item and its records.
      CString message;
      message.Format(AfxLoadText(kTextTrashFailed), static_cast<const char*>(paths[i]));
      AfxMessageBox(message, MB_OK | MB_ICONSTOP);
      continue;
    }
    tree.DeleteItem(items[i]);
    RemoveIndexEntries(paths[i]);
  }
}

void CProjectView::OnRefresh() {
  CMultiSelTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM caret = tree.GetSelectedItem();
  // One branch is read again in place. With the root or nothing selected, the project list itself
  // is read again too.
  if (caret != nullptr && caret != m_rootItem) {
    DeleteChildItems(caret);
    FillFolder(caret, GetItemPath(caret));
    tree.Expand(caret, TVE_TOGGLE);
  } else {
    RebuildTree();
    if (HTREEITEM root = m_rootItem) tree.Expand(root, TVE_EXPAND);
  }
  // The cast gives null when the view sits in another kind of frame, and then there is no file
  // list to clear.
  if (CExplorFrame* explorer = dynamic_cast<CExplorFrame*>(GetParentFrame())) explorer->ClearFileList();
}

// An extension other than these three gives an empty text. The "unknown" text is for a path with
// no dot at all, which includes the empty path of the root.
CString PropertiesTypeText(const char* path) {
  const CString p(path);
  if (EndsWithNoCase(p, ".pac")) return "Pac file";
  if (EndsWithNoCase(p, ".pxm")) return "Pxm file";
  if (EndsWithNoCase(p, ".dxf")) return "Dfx file";
  return p.Find('.') < 0 ? AfxLoadText(kTextUnknownType) : CString();
}

CString PropertiesTimeText(const char* path) {
  struct stat st {};
  if (::stat(path, &st) != 0) return AfxLoadText(kTextUnknownType);
  std::tm t{};
  localtime_r(&st.st_mtime, &t);
  CString text;
  // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 print as 2000-1. Fields are not
  // padded: seven minutes past nine prints as 9:7.
  text.Format("%d-%d-%d %d:%d:%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

void CProjectView::OnProperties() {
  // Uses the first selected item, not the caret, so one dialog opens even when several items are
  // selected.
  HTREEITEM first = GetTreeCtrl().GetFirstSelectedItem();
  if (first == nullptr) return;
  const CString path = GetItemPath(first);
  CPropertiesDlg dialog(this);
  dialog.m_location = path;
  dialog.m_type = PropertiesTypeText(path);
  dialog.m_time = PropertiesTimeText(path);
  dialog.DoModal();
}

void CProjectView::OnSearch() {
  if (g_ports.search == nullptr) return NotConnected();
  HTREEITEM caret = GetTreeCtrl().GetSelectedItem();
  // The port receives an empty string when nothing or the root is selected. The temporary path
  // lives until the call returns, so the port must copy it to keep it.
  g_ports.search(this, caret != nullptr ? GetItemPath(caret) : CString());
}

void CProjectView::OnBackup() {
  if (g_ports.backup == nullptr) return NotConnected();
  g_ports.backup(this);
}

void CProjectView::OnRestore() {
  if (g_ports.restore == nullptr) return NotConnected();
  g_ports.restore(this);
}

// One archive and one mail, of the first selected item in the tree's order.
void CProjectView::OnCompressMail() {
  if (g_ports.compressMail == nullptr) return NotConnected();
  const HTREEITEM item = GetTreeCtrl().GetFirstSelectedItem();
  if (item == nullptr) return;
  const CString path = GetItemPath(item);
  // The root has no folder of its own, so there is nothing to pack.
  if (path.IsEmpty()) return;
  g_ports.compressMail(this, path, GetTreeCtrl().GetItemText(item));
}

void CProjectView::RemoveIndexEntries(const char* path) {
  CInfoDB index;
  index.RemovePath(path);
}
