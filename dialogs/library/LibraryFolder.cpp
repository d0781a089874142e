// The library folder's tree, paths and pages; see LibraryFolder.h.
#include "dialogs/library/LibraryFolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/ParFile.h"
#include "dialogs/library/PreviewPane.h"

// Fills a library folder's tree and shows the folder's files a page at a time in preview panes.
// CLibraryPages carries the state between calls: List or TakeTreePath sets the file names,
// ShowPage loads one page of them into the panes and records it, and MarkChosen then frames the
// chosen file. List does not set the folder, so a caller using it directly must do that before
// asking for paths. Paths are joined with a forward slash and compared as exact text.
void FillLibraryTree(CShellFolderTree& tree, const char* folder, const char* filter) {
  tree.AddFilter(filter);
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) tree.AddRoot(folder, 1);
  tree.Fill();
}

std::string LibraryFilePath(const std::string& name, const char* folder, const char* ext) {
  char path[kPathBufferSize] = {};
  BuildFilePath(name.c_str(), folder, ext, path);
  return path;
}

void LoadSymbolPane(CLibraryPreviewPane& pane, const std::string& path, bool user) {
  if (user) {
    pane.m_symbol.SetName(path.c_str());
    pane.m_symbol.LoadSymbolLibrary(CSymbolItem::kKindUser);
  } else {
    // LoadContent is given no path, so the pane must already have its own; ShowPage sets it before
    // calling the loader.
    pane.LoadContent();
  }
}

void CLibraryPages::List(CShellFolderTree& tree, HTREEITEM parent, const std::string& select, bool focus) {
  files.clear();
  if (!parent) return;
  for (HTREEITEM child : tree.GetFileChildren(parent)) {
    CString path;
    tree.GetItemPath(child, path);
    const std::string p = path.GetString();
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // name.
    files.push_back(p.substr(p.find_last_of("/\\") + 1));
    if (!select.empty() && p == select) {
      if (focus) tree.SetFocus();
      tree.SelectItem(child);
    }
  }
}

bool CLibraryPages::Lists(const std::string& path) const {
  return !path.empty() && std::any_of(files.begin(), files.end(), [&](const std::string& f) { return folder + "/" + f == path; });
}

void CLibraryPages::TakeTreePath(CShellFolderTree& tree, WPARAM kind, const char* path) {
  const std::string p = path ? path : "";
  if (kind == kShellTreeFile) {
    chosen = p;
    const size_t slash = p.find_last_of("/\\");
    folder = p.substr(0, slash);
    files.assign(1, p.substr(slash + 1));
  } else {
    folder = p;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    // The folder is already set here, as First below joins it with the first name listed.
    List(tree, tree.GetSelectedItem(), std::string(), false);
    chosen = First();
  }
}

std::string CLibraryPages::Name(int p, int i, int perPage) const {
  // Slot 1 of page 2 with 6 per page is file 13.
  const size_t at = static_cast<size_t>(p * perPage + i);
  return at < files.size() ? files[at] : std::string();
}

int CLibraryPages::Scrolled(UINT code) const {
  if (code == SB_LINELEFT || code == SB_PAGELEFT) return std::max(0, page - 1);
  if (code == SB_LINERIGHT || code == SB_PAGERIGHT) return std::min(lastPage, page + 1);
  // Other codes, such as thumb dragging, leave the page as it is.
  return page;
}

void CLibraryPages::SetPages(int perPage, CScrollBar& bar) {
  // With 6 per page, 12 files give 11 / 6 = 1, so pages 0 and 1; 13 files give 2. The empty case
  // is apart because size() - 1 would wrap. perPage must not be 0.
  lastPage = files.empty() ? 0 : static_cast<int>((files.size() - 1) / static_cast<size_t>(perPage));
  bar.SetScrollRange(0, lastPage);
  bar.SetScrollPos(page);
}

void CLibraryPages::ShowPage(int p, CLibraryPreviewPane* panes, int count, int16_t kind, int16_t ownerKind,
                             CWnd& dialog, int firstCaption, const PaneLoader& load, CScrollBar& bar) {
  page = p;
  for (int i = 0; i < count; ++i) {
    CLibraryPreviewPane& pane = panes[i];
    pane.SetKind(kind);
    pane.SetOwnerKind(ownerKind);
    pane.ClearContent();
    const std::string name = Name(p, i, count);
    const std::string path = name.empty() ? std::string() : folder + "/" + name;
    pane.SetPath(path.c_str());
    if (!name.empty()) load(pane, path);
    // Cut at the first dot, so "a.b.c" is captioned "a"; a name without a dot is shown whole.
    dialog.SetDlgItemText(firstCaption + i, name.substr(0, name.find('.')).c_str());
    pane.Invalidate();
  }
  SetPages(count, bar);
}

void CLibraryPages::MarkChosen(CLibraryPreviewPane* panes, int count) const {
  for (int i = 0; i < count; ++i) {
    // Empty slots have an empty path, so without the first test they would all be framed when
    // nothing is chosen.
    panes[i].SetSelected(!chosen.empty() && chosen == panes[i].GetPath().GetString() ? 1 : 0);
    panes[i].Invalidate();
  }
}
