// What the library dialogs share about their library folder: its tree, the path a
// library name takes in it, and the files they show a page at a time in panes.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "studio/ShellFolderTree.h"

class CLibraryPreviewPane;
class CScrollBar;
class CWnd;

// Gives the tree the filter and, when the folder exists, the folder as its only root,
// expanded; then fills it.
void FillLibraryTree(CShellFolderTree& tree, const char* folder, const char* filter);
// The file a name takes in the folder with the extension ("" when it would not fit).
std::string LibraryFilePath(const std::string& name, const char* folder, const char* ext);

// Reads a symbol file into a pane: a user symbol through the pane's symbol, a system
// symbol as the pane's own content.
void LoadSymbolPane(CLibraryPreviewPane& pane, const std::string& path, bool user);

// A folder's files shown a page at a time: the names (without folder, in the tree's
// order), the folder, the chosen file's path, the page shown and the last page.
struct CLibraryPages {
  std::vector<std::string> files;
  std::string folder;
  std::string chosen;
  int page = 0;
  int lastPage = 0;

  // The file children of `parent` (none without one); the child whose path is
  // `select` is selected in the tree, which takes the focus when `focus` says so.
  void List(CShellFolderTree& tree, HTREEITEM parent, const std::string& select, bool focus);
  // Whether the path is one of the listed files.
  bool Lists(const std::string& path) const;
  // The path of the first file, "" without files.
  std::string First() const { return files.empty() ? std::string() : folder + "/" + files.front(); }
  // A click in the tree: a file alone, chosen; or a folder's files, the first chosen.
  void TakeTreePath(CShellFolderTree& tree, WPARAM kind, const char* path);
  // The name in slot i of page p, "" past the list.
  std::string Name(int p, int i, int perPage) const;
  // The page a scroll code leads to: one back or on, held to 0..lastPage.
  int Scrolled(UINT code) const;
  // The last page for pages of `perPage` (exactly perPage files are one page), and the
  // scroll bar set to the range and the page shown.
  void SetPages(int perPage, CScrollBar& bar);
  // Shows page p in the panes: each pane gets the kind and owner kind, the path of its
  // slot's file ("" past the list) and, for a file, the content `load` reads; the
  // caption below it (ids from `firstCaption` in `dialog`) is the file's name without
  // extension, none for an empty slot, which would name a file that is not there.
  // The scroll bar is set after (exactly perPage files are one page, not two).
  using PaneLoader = std::function<void(CLibraryPreviewPane& pane, const std::string& path)>;
  void ShowPage(int p, CLibraryPreviewPane* panes, int count, int16_t kind, int16_t ownerKind,
                CWnd& dialog, int firstCaption, const PaneLoader& load, CScrollBar& bar);
  // Each pane framed exactly when it holds the chosen file.
  void MarkChosen(CLibraryPreviewPane* panes, int count) const;
};
