// CShellFolderTree: a tree of the file system below one or more root folders, showing
// sub-folders always and a file only when its extension is in the filter list, each
// with its icon; a mouse click on an item tells the parent its path and whether it is
// a file, and a right click offers to open, delete (to the trash) or rename it.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/TreeDefs.h"

// To the parent (SendMessage): lParam the clicked item's path (NUL-terminated, good
// during the call only), wParam kShellTreeFile for a file, kShellTreeFolder for a
// folder or root, read from the item itself rather than guessed from the path.
inline constexpr UINT WM_SHELLTREE_PATH = WM_USER + 100;
inline constexpr WPARAM kShellTreeFolder = 0;
inline constexpr WPARAM kShellTreeFile = 1;
// What a tree filled by FillRoot sends its parent for a click on a file-system folder
// (wParam 0, lParam the path, good during the call only).
inline constexpr UINT WM_SHELLTREE_FOLDER = WM_USER + 222;

// The right-click menu's commands.
inline constexpr UINT kShellTreeOpen = 1;
inline constexpr UINT kShellTreeDelete = 2;
inline constexpr UINT kShellTreeRename = 3;

class CShellFolderTree : public CTreeCtrl {
 public:
  // The icons of the image list the tree shows.
  enum Icon { kIconFolder = 0, kIconOpenFolder = 1, kIconFile = 2, kIconComputer = 3 };

  CShellFolderTree() = default;
  ~CShellFolderTree() override = default;

  void AddRoot(const char* path, uint8_t expand);
  // An extension with its dot (".sym"), compared without regard to case.
  void AddFilter(const char* extension);
  // Builds the root items, expands those marked so and selects the first.
  void Fill();
  // The folder chooser's tree: a root item `rootLabel` (not a folder itself) over the
  // desktop's places (home, the user's folders, mounted volumes, the file system's
  // root), open and selected; folders only, hidden (dot) folders left out. The
  // parent's OK (control 1) is disabled now, and enabled by a click on a folder
  // (which sends WM_SHELLTREE_FOLDER with its path and keeps it in m_path) or
  // disabled again by a click on the root.
  void FillRoot(const char* rootLabel, const char* homeLabel, const char* fileSystemLabel);
  // The last clicked folder of a FillRoot tree; empty after a click on the root.
  CString m_path;
  // Rebuilt from the same roots (the first expanded); the parent then gets the first
  // root's path.
  void Refresh();
  // Empties the tree and its roots and filters.
  void Reset();
  // The item's path: a root's as it was added, else its file-system path. Its length,
  // 0 for no item.
  int GetItemPath(HTREEITEM item, CString& out) const;
  CString GetClickedPath() const { return m_clickedPath; }
  BOOL IsFileItem(HTREEITEM item) const;
  BOOL IsRootItem(HTREEITEM item) const;
  // The file items right below `item` in tree order (its children enumerated first).
  std::vector<HTREEITEM> GetFileChildren(HTREEITEM item);
  // The first file item below `item` whose path is `path` (any file when empty);
  // null when none.
  HTREEITEM FindFileChild(HTREEITEM item, const char* path);
  // Enumerates an item's children when it has none yet.
  void ExpandItem(HTREEITEM item);

  // The commands offered on an item: open always; delete and rename not for a root
  // or a place of the folder chooser, which the owner set up. None for the first root,
  // the chooser's root or no item.
  std::vector<UINT> MenuCommands(HTREEITEM item) const;
  // Runs one of the menu's commands on an item.
  void RunMenuCommand(HTREEITEM item, UINT command);
  // Open: a folder opens in the tree, and the parent is told the item as by a click.
  void OpenItem(HTREEITEM item);
  // Moves the item's file or folder to the trash after asking; a failure says why
  // and leaves the item. TRUE when it went.
  BOOL DeleteItemFile(HTREEITEM item);
  // Renames the item's file or folder on disk within its folder; a name that is
  // empty, "." or "..", holds "/", or is taken already is refused with a word, and
  // so is a failed rename. TRUE when the item carries the new name.
  BOOL RenameItemFile(HTREEITEM item, const char* name);

  void OnItemExpanding(NMHDR* nm, LRESULT* result);
  void OnClick(NMHDR* nm, LRESULT* result);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnEndLabelEdit(NMHDR* nm, LRESULT* result);

 private:
  struct ItemData {
    std::string path;
    bool folder = false;
    bool root = false;
    bool enumerated = false;
  };
  HTREEITEM Insert(HTREEITEM parent, const std::string& name, const ItemData& data);
  bool Shown(const std::string& name) const;
  void SendPath(const std::string& path, WPARAM kind);
  const ItemData* DataOf(HTREEITEM item) const;
  void EnableParentOk(bool on);
  void ShowIcons();
  // The item's items and the item itself forgotten (before it leaves the tree).
  void Forget(HTREEITEM item);

  CString m_clickedPath;
  std::vector<std::string> m_roots;
  std::vector<std::string> m_filters;
  std::vector<uint8_t> m_expand;
  std::vector<HTREEITEM> m_rootItems;
  std::map<HTREEITEM, ItemData> m_items;
  bool m_chooser = false;  // filled by FillRoot
  CImageList m_icons;

  DECLARE_MESSAGE_MAP()
};
