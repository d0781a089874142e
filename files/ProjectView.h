// CProjectView: the explorer's tree of the folders the studio keeps pattern work in.
// The root holds the ProtoType folder, every project of Attribute.ini's [Project]
// list and the DXF folder; below each the folders on disk and the pattern, marker
// and exchange files. A click hands the folder or file to the module's file view; a
// double click opens a file in the studio; labels are renamed in place (on disk
// first); the project and folder commands act on the caret or the selected items.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "files/TreeViewEx.h"
#include "platform/core/String.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/ImageList.h"

class CInfoDB;

// To the module frame: show a folder (lParam its path) or a file (wParam its branch's
// kind, lParam its path).
inline constexpr UINT WM_FILES_SHOWFOLDER = WM_USER + 80;
inline constexpr UINT WM_FILES_SHOWFILE = WM_USER + 73;
inline constexpr WPARAM kBranchProtoType = 4;
inline constexpr WPARAM kBranchProject = 5;
inline constexpr WPARAM kBranchDxf = 0;

// The dialogs of the project commands that live elsewhere, set by the program. A
// command whose dialog is not set says so and changes nothing.
struct ProjectDialogPorts {
  // The new-project dialog: true on OK with the made folder's path.
  bool (*newProject)(CWnd* parent, CString* path) = nullptr;
  // The folder dialog of an existing project: true on OK with the chosen folder.
  bool (*chooseProjectFolder)(CWnd* parent, CString* path) = nullptr;
  // The delete-project question: true on OK, with the disk-delete box's state.
  bool (*confirmDeleteProject)(CWnd* parent, const char* question, bool* deleteFiles) = nullptr;
  void (*search)(CWnd* parent, const char* folder) = nullptr;
  void (*backup)(CWnd* parent) = nullptr;
  void (*restore)(CWnd* parent) = nullptr;
  // Packs the folder into one archive and mails it; `label` names the attachment.
  void (*compressMail)(CWnd* parent, const char* folder, const char* label) = nullptr;
};
void SetProjectDialogPorts(const ProjectDialogPorts& ports);
const ProjectDialogPorts& GetProjectDialogPorts();

// How a double click opens a file (the studio's file opening, flag 0).
using ProjectFileOpener = void (*)(const char* path);
void SetProjectFileOpener(ProjectFileOpener opener);

// The project list of Attribute.ini ([Project] Count and Data1...): read whole,
// written whole, or one new entry appended. Paths are kept without a trailing
// separator; '\' read from the file becomes '/'.
std::vector<CString> ReadProjectList(const char* iniPath);
void WriteProjectList(const char* iniPath, const std::vector<CString>& paths);
void AppendProject(const char* iniPath, const char* path);
// The program folder's Attribute.ini.
CString ProjectListFile();

// The properties dialog's type text by the path's extension, and the path's time.
CString PropertiesTypeText(const char* path);
CString PropertiesTimeText(const char* path);

// The last component of a path (the whole path when it has no separator).
CString LastComponent(const char* path);

class CProjectView : public CTreeViewEx {
  DECLARE_DYNCREATE(CProjectView)
 public:
  enum ItemKind { kRoot, kTopFolder, kInside };
  enum { kMenuResource = 1099 };
  // Icons, by their place in the image list.
  enum { kImageRoot = 0, kImageTop = 1, kImageFolder = 2, kImageFolderOpen = 3, kImagePac = 5, kImagePxm = 6, kImageExchange = 7 };

  CProjectView() = default;
  ~CProjectView() override;

  void OnInitialUpdate() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnDestroy();

  void RebuildTree();
  void FillFolder(HTREEITEM parent, const char* folder);
  // The item's full path, its kind and its top folder's folder.
  CString GetItemPath(HTREEITEM item, ItemKind* kind = nullptr, CString* topFolder = nullptr) const;
  void DeleteChildItems(HTREEITEM item);
  // After a change on disk: the item's children read again from its path, expanded.
  void RereadItem(HTREEITEM item);
  bool IsTopFolder(HTREEITEM item) const;
  int ProjectIndexOf(HTREEITEM item) const;
  // The context menu's sub-menu for an item (0 root ... 5 DXF).
  int ContextMenuIndex(HTREEITEM item) const;
  // The sub-menu for an item, with the entries a folder inside a top folder gets.
  HMENU BuildContextMenu(HTREEITEM item, CMenu& menu) const;
  void WriteProjectListWhole() const;
  // Removes the index records of a deleted file or folder (and all inside it).
  static void RemoveIndexEntries(const char* path);

  // Handlers.
  void OnBeginLabelEdit(NMHDR* nm, LRESULT* result);
  void OnEndLabelEdit(NMHDR* nm, LRESULT* result);
  void OnDblClk(NMHDR* nm, LRESULT* result);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  LRESULT OnSelectItem(WPARAM wp, LPARAM lp);
  void OnRename();
  void OnNewProject();
  void OnReferenceProject();
  void OnDeleteProject();
  void OnNewFolder();
  void OnDelete();
  void OnRefresh();
  void OnProperties();
  void OnSearch();
  void OnBackup();
  void OnRestore();
  void OnCompressMail();
  void OnNothing() {}
  // Carrying files and folders (ProjectTransfer.cpp).
  void OnCopy();
  void OnCut();
  void OnPaste();
  void OnBeginDrag(NMHDR* nm, LRESULT* result);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnImportPatterns();
  void OnImportDxf();
  void OnImportFolders();
  void OnExport();
  bool CopyFileConfirm(const char* source, const char* destination, bool replace);
  void MoveItemToFolder(HTREEITEM item, HTREEITEM folderItem);
  // Appends index records of the pattern files at or below `path`, each with the
  // style information read from the file; a file that cannot be read is passed over.
  static void IndexPatternFiles(const char* path, CInfoDB& index);
  // The items under a drag, and the drop (for a drop made without the mouse).
  bool StartDrag();
  // The dragged items' picture as the tree shows them (icon and label), each where
  // its label stands, pure green the clear colour; null when there is none. The
  // caller owns it.
  CImageList* CreateDragImage();
  // Where the pointer holds the drag image.
  static constexpr int kDragHotspot = 10;
  void Drop(HTREEITEM target);

  // Adds a project to Attribute.ini's list and rebuilds the tree (the module frame's
  // commands use it too).
  void AddProject(const char* path);

  HTREEITEM m_rootItem = nullptr;
  HTREEITEM m_protoTypeItem = nullptr;
  HTREEITEM m_dxfItem = nullptr;
  CImageList m_imageList;
  std::vector<CString> m_projectPaths;
  std::vector<HTREEITEM> m_projectItems;
  // Listed projects whose folder is not there now: kept in the list, not shown.
  std::vector<CString> m_unavailablePaths;
  int32_t m_dragging = 0;
  CImageList* m_dragImage = nullptr;
  // The window that shows the drag image beside the pointer while dragging.
  std::unique_ptr<CWnd> m_dragWindow;
  std::vector<HTREEITEM> m_draggedItems;
  HTREEITEM m_dropTarget = nullptr;
  int32_t m_copyPending = 0;
  int32_t m_cutPending = 0;
  std::vector<HTREEITEM> m_rememberedItems;
  // What copy and cut remembered, by path: items may be gone by the paste.
  std::vector<CString> m_rememberedPaths;
  CFont m_font;

 private:
  void SendToModuleFrame(UINT message, WPARAM wp, const char* path);
  bool m_listRead = false;
  DECLARE_MESSAGE_MAP()
};
